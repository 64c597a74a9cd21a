/*
 * Connects the Qt HTTP server to the simulator. Each parsed request, routed or not, is copied into
 * a RecordedRequest and handed with its socket to ServiceSimulator::handle, which writes the
 * answer itself. Listening goes through SimTcpServer, so every accepted connection carries a
 * RequestTargetTap that can give the request target as the client sent it.
 */
#include "SimHttpServer.h"

#include "RequestTargetTap.h"
#include "ServiceSimulator.h"
#include "SimTcpServer.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QTcpSocket>

namespace {
QByteArray methodName(QHttpServerRequest::Method method)
{
    const QMetaEnum names = QMetaEnum::fromType<QHttpServerRequest::Method>();
    // The enum key, uppercased: Get becomes "GET".
    return QByteArray(names.valueToKey(static_cast<int>(method))).toUpper();
}
} // namespace

SimHttpServer::SimHttpServer(ServiceSimulator &simulator)
    : m_simulator(simulator)
{
}

quint16 SimHttpServer::listenOn(const QHostAddress &address, quint16 port)
{
    auto *server = new SimTcpServer(this);
    // A failed listen deletes the server and returns 0, so callers read 0 as failure.
    if (!server->listen(address, port)) {
        delete server;
        return 0;
    }
    // bind makes this HTTP server take the listening server's connections.
    bind(server);
    return server->serverPort();
}

int SimHttpServer::openConnections() const
{
    int count = 0;
    // Counts sockets still parented directly to each listening server, where
    // SimTcpServer::incomingConnection put them.
    for (const SimTcpServer *server : findChildren<SimTcpServer *>(QString(), Qt::FindDirectChildrenOnly))
        count += int(server->findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly).size());
    return count;
}

bool SimHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Everything is copied out now: faults answer later or never, on the raw socket.
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    for (const auto &field : request.headers())
        recorded.headers.append({field.first, field.second});
    recorded.body = request.body();

    const QUrl url = request.url();
    const bool chunked = recorded.header("Transfer-Encoding").toLower().contains("chunked");
    RequestTargetTap *tap = RequestTargetTap::of(socket);
    const std::optional<QByteArray> target =
        tap ? tap->takeTarget(url.path(QUrl::FullyDecoded), recorded.body.size(), chunked) : std::nullopt;
    // With the tap's raw target, path and query are split at the first '?' and kept as sent, e.g.
    // "a/b?x=1" gives path "a/b" and query "x=1".
    if (target) {
        const qsizetype question = target->indexOf('?');
        recorded.path = QString::fromUtf8(target->left(question < 0 ? target->size() : question));
        recorded.query = question < 0 ? QString() : QString::fromUtf8(target->mid(question + 1));
    } else {
        // Without a tap, or when it yields nothing, both are re-encoded from the parsed URL.
        recorded.path = url.path(QUrl::FullyEncoded);
        recorded.query = url.query(QUrl::FullyEncoded);
    }
    recorded.derive();
    m_simulator.handle(std::move(recorded), socket);
    // True marks the request as handled; the answer is left to the simulator.
    return true;
}

void SimHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Such requests take the same path as handled ones.
    handleRequest(request, socket);
}
