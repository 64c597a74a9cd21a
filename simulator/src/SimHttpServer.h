#pragma once

#include <QAbstractHttpServer>

class ServiceSimulator;

// Hands each parsed request to the simulator, which answers on the socket itself.
class SimHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit SimHttpServer(ServiceSimulator &simulator);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    ServiceSimulator &m_simulator;
};
