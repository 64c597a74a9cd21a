/*
 * Streams a generated body after a head. start writes the head, and fill, run again on every
 * bytesWritten, tops the socket's buffer up in 64 KiB pieces. A fixed size ends in finish once
 * every byte is queued. A negative size streams chunks until the socket disconnects and the stream
 * is deleted.
 */
#include "SimBodyStream.h"

#include <QTcpSocket>

#include <algorithm>

namespace {
constexpr qint64 kChunk = 64 * 1024;
// Refilled only below this: the socket's own buffer is all the memory a stream takes.
constexpr qint64 kLowWater = 256 * 1024;
constexpr char kPrefix[] = R"({"d":")";
constexpr char kSuffix[] = R"("})";
constexpr qint64 kPrefixSize = sizeof(kPrefix) - 1;
constexpr qint64 kSuffixSize = sizeof(kSuffix) - 1;

// Copies the bytes of text that fall inside piece; pieceStart and textStart are their offsets in
// the whole body.
void overlay(QByteArray &piece, qint64 pieceStart, const char *text, qint64 textSize, qint64 textStart)
{
    for (qint64 i = 0; i < textSize; ++i) {
        const qint64 at = textStart + i - pieceStart;
        if (at >= 0 && at < piece.size())
            piece[at] = text[i];
    }
}
} // namespace

void SimBodyStream::start(QTcpSocket *socket, const QByteArray &head, qint64 size, bool keepAlive)
{
    auto *stream = new SimBodyStream(socket, size, keepAlive);
    socket->write(head);
    stream->fill();
}

SimBodyStream::SimBodyStream(QTcpSocket *socket, qint64 size, bool keepAlive)
    : QObject(socket)
    , m_socket(socket)
    , m_size(size)
    , m_keepAlive(keepAlive)
{
    connect(socket, &QTcpSocket::bytesWritten, this, &SimBodyStream::fill);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void SimBodyStream::fill()
{
    while (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < kLowWater) {
        // Reached on a pass after the last piece is queued, possibly from a later bytesWritten if
        // the buffer filled first.
        if (m_size >= 0 && m_sent >= m_size) {
            finish();
            return;
        }
        const qint64 length = m_size < 0 ? kChunk : std::min(kChunk, m_size - m_sent);
        const QByteArray data = piece(length);
        // Chunk framing: the length in hex, so 65536 gives "10000", then the data and CRLF.
        if (m_size < 0)
            m_socket->write(QByteArray::number(length, 16) + "\r\n" + data + "\r\n");
        else
            m_socket->write(data);
        m_sent += length;
    }
}

QByteArray SimBodyStream::piece(qint64 length) const
{
    // Example: with a size of 10, bytes 0 to 5 are {"d":", 6 and 7 are x, and 8 and 9 are "}; with
    // a size of 7 all seven are x. The endless stream gets only the prefix.
    QByteArray data(length, 'x');
    // A fixed size too small for the envelope is all filler.
    if (m_size < 0 || m_size >= kPrefixSize + kSuffixSize)
        overlay(data, m_sent, kPrefix, kPrefixSize, 0);
    if (m_size >= kPrefixSize + kSuffixSize)
        overlay(data, m_sent, kSuffix, kSuffixSize, m_size - kSuffixSize);
    return data;
}

void SimBodyStream::finish()
{
    disconnect(m_socket, nullptr, this, nullptr);
    if (!m_keepAlive)
        m_socket->disconnectFromHost();
    deleteLater();
}
