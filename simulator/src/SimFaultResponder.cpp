/*
 * Carries out a fault on one request's socket. respond picks, by kind, a fixed answer sent at
 * once, the normal answer sent late or slowly, a streamed body, an abort, or nothing. Fixed and
 * delayed answers go through send. Oversize, endless and trickle hand the socket to SimBodyStream
 * or SimTrickle, which keep writing after respond returns.
 */
#include "SimFaultResponder.h"

#include "SimBodyStream.h"
#include "SimTrickle.h"

#include <QJsonValue>
#include <QTcpSocket>
#include <QTimer>

namespace {
const QByteArray kJsonType = QByteArrayLiteral("application/json; charset=utf-8");
} // namespace

namespace SimFaultResponder {

void respond(const SimFault &fault, QTcpSocket *socket, bool keepAlive, const std::function<SimAnswer()> &normal)
{
    switch (fault.kind) {
    case SimFault::Kind::Status:
        // raw guesses the content type from the body, so a status body given as HTML or plain text
        // is labelled to match.
        send(socket, SimAnswer::raw(fault.statusCode, fault.body), keepAlive);
        return;
    case SimFault::Kind::NonJson:
        send(socket, SimAnswer::text(200, "text/plain; charset=utf-8", "not json"), keepAlive);
        return;
    case SimFault::Kind::Html:
        send(socket,
             SimAnswer::text(200, "text/html; charset=utf-8",
                             "<!DOCTYPE html><html><head><title>Service Unavailable</title></head>"
                             "<body><h1>Service Unavailable</h1></body></html>"),
             keepAlive);
        return;
    case SimFault::Kind::NullD:
        send(socket, SimAnswer::envelope(QJsonValue::Null), keepAlive);
        return;
    case SimFault::Kind::Empty:
        send(socket, SimAnswer::text(200, kJsonType, {}), keepAlive);
        return;
    case SimFault::Kind::Delay: {
        // The normal answer is built now, at request time; only its writing waits.
        const SimAnswer later = normal();
        // The socket as context: the timer dies with the connection (and with the server).
        QTimer::singleShot(fault.delayMs, Qt::PreciseTimer, socket,
                           [socket, later, keepAlive] { send(socket, later, keepAlive); });
        return;
    }
    case SimFault::Kind::Oversize:
        // The head announces fault.size bytes as Content-Length, and the stream writes exactly
        // that many.
        SimBodyStream::start(socket, SimAnswer::text(200, kJsonType, {}).head(keepAlive, fault.size), fault.size,
                             keepAlive);
        return;
    case SimFault::Kind::Endless:
        // Only the peer's close ends it, so the connection is never offered for another request.
        SimBodyStream::start(socket, SimAnswer::text(200, kJsonType, {}).head(false, -1), -1, false);
        return;
    case SimFault::Kind::Trickle: {
        const SimAnswer later = normal();
        // When the normal answer's status carries no body, nothing trickles after its head.
        const QByteArray body = later.carriesBody() ? later.body : QByteArray();
        SimTrickle::start(socket, later.head(keepAlive, body.size()), body, fault.intervalMs, fault.bytesPerTick,
                          keepAlive);
        return;
    }
    case SimFault::Kind::Drop:
        // Deferred: the HTTP server still uses the socket until this request's handling returns.
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
        return;
    case SimFault::Kind::NoAnswer:
        return;
    }
}

void send(QTcpSocket *socket, const SimAnswer &answer, bool keepAlive)
{
    socket->write(answer.toHttp(keepAlive));
    // disconnectFromHost lets the bytes already written go out before the connection closes.
    if (!keepAlive)
        socket->disconnectFromHost();
}

} // namespace SimFaultResponder
