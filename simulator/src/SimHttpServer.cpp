#include "SimHttpServer.h"

#include "ServiceSimulator.h"

#include <QHttpServerRequest>
#include <QMetaEnum>

namespace {
QByteArray methodName(QHttpServerRequest::Method method)
{
    const QMetaEnum names = QMetaEnum::fromType<QHttpServerRequest::Method>();
    return QByteArray(names.valueToKey(static_cast<int>(method))).toUpper();
}
} // namespace

SimHttpServer::SimHttpServer(ServiceSimulator &simulator)
    : m_simulator(simulator)
{
}

bool SimHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Everything is copied out now: faults answer later or never, on the raw socket.
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.url().query(QUrl::FullyEncoded);
    for (const auto &field : request.headers())
        recorded.headers.append({field.first, field.second});
    recorded.body = request.body();
    recorded.derive();
    m_simulator.handle(std::move(recorded), socket);
    return true;
}

void SimHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    handleRequest(request, socket);
}
