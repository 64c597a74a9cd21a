#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>

class ServiceSimulator;

// Hands each parsed request to the simulator, which answers on the socket itself.
class SimHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit SimHttpServer(ServiceSimulator &simulator);

    // The port listened on, 0 on failure.
    quint16 listenOn(const QHostAddress &address, quint16 port);
    // Sockets alive on every listening server.
    int openConnections() const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    ServiceSimulator &m_simulator;
};
