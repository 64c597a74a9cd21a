#pragma once

#include <QTcpServer>

// Puts a RequestTargetTap on each connection before the HTTP server sees it.
class SimTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override;
};
