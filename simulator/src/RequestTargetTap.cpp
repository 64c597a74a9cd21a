/*
 * Copies a connection's raw bytes as they arrive and hands back request targets one at a time.
 * capture appends the peeked bytes on each readyRead while the tap is in step. takeTarget parses
 * the oldest request head in m_pending, checks it against the server's decoded path, then drops
 * that head and its body. After giveUp the tap stays out of step for the rest of the connection,
 * and takeTarget returns nothing from then on.
 */
#include "RequestTargetTap.h"

#include <QTcpSocket>
#include <QUrl>

// Parenting the tap to the socket ties its lifetime to the socket and lets of() find it.
RequestTargetTap::RequestTargetTap(QTcpSocket *socket)
    : QObject(socket)
    , m_socket(socket)
{
    connect(socket, &QTcpSocket::readyRead, this, &RequestTargetTap::capture);
}

RequestTargetTap *RequestTargetTap::of(QTcpSocket *socket)
{
    // A null socket gives null; only direct children are searched.
    return socket ? socket->findChild<RequestTargetTap *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void RequestTargetTap::capture()
{
    // The HTTP server reads everything available right after this slot, so each byte is seen once.
    if (m_inStep)
        m_pending += m_socket->peek(m_socket->bytesAvailable());
}

std::optional<QByteArray> RequestTargetTap::takeTarget(const QString &decodedPath, qsizetype bodySize,
                                                       bool chunked)
{
    if (!m_inStep)
        return std::nullopt;

    qsizetype start = 0;
    // Blank lines left before a request line are skipped.
    while (start < m_pending.size() && (m_pending.at(start) == '\r' || m_pending.at(start) == '\n'))
        ++start;
    const qsizetype lineEnd = m_pending.indexOf('\n', start);
    const qsizetype crlfEnd = m_pending.indexOf("\r\n\r\n", start);
    const qsizetype lfEnd = m_pending.indexOf("\n\n", start);
    if (lineEnd < 0 || (crlfEnd < 0 && lfEnd < 0)) {
        giveUp();
        return std::nullopt;
    }
    // The earlier of the two head terminators wins, and its own length (4 or 2) is added.
    const qsizetype headEnd = (crlfEnd >= 0 && (lfEnd < 0 || crlfEnd < lfEnd)) ? crlfEnd + 4 : lfEnd + 2;

    const QList<QByteArray> requestLine = m_pending.mid(start, lineEnd - start).trimmed().split(' ');
    const QByteArray target = requestLine.value(1);
    const QByteArray targetPath = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    // The request line must have exactly three parts and its decoded path must end with the
    // server's path; otherwise the tap has lost step.
    if (requestLine.size() != 3 || !QUrl::fromPercentEncoding(targetPath).endsWith(decodedPath)) {
        giveUp();
        return std::nullopt;
    }

    // A chunked body's length on the wire is unknown here: the next request cannot be found.
    if (chunked)
        giveUp();
    else
        m_pending.remove(0, headEnd + bodySize);
    return target;
}

void RequestTargetTap::giveUp()
{
    m_inStep = false;
    m_pending.clear();
}
