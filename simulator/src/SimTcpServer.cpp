/*
 * Accepts each connection as a socket parented to this server and gives it a RequestTargetTap
 * before queueing it.
 */
#include "SimTcpServer.h"

#include "RequestTargetTap.h"

#include <QTcpSocket>

void SimTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new RequestTargetTap(socket);
    addPendingConnection(socket);
}
