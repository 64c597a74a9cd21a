/*
 * Sends one GET or POST on a network manager of its own and reads the reply as it streams, keeping
 * only the first and last kKept bytes, a byte count and timings. Before the request it takes a
 * baseline of the process's resident memory, and it samples the growth over that baseline while
 * bytes arrive. The constructor connects metaDataChanged to record the status and type early,
 * readyRead to read, and finished to finish. finish drains what is left and then records the final
 * error, status and type.
 */
#include "FaultProbe.h"

#include <QFile>

#include <algorithm>

#include <unistd.h>

namespace {
constexpr qint64 kReadBuffer = 256 * 1024;
// residentBytes opens and parses a file, so samples are spaced by bytes received: with 256 KiB
// reads, about every fourth read takes one.
constexpr qint64 kSampleEvery = 1024 * 1024;
} // namespace

FaultProbe::FaultProbe(const QUrl &url, const QByteArray &body)
{
    m_baseline = residentBytes();
    // A negative baseline means /proc could not be read, so read() never samples and the growth
    // stays -1.
    m_peakGrowth = m_baseline < 0 ? -1 : 0;
    QNetworkRequest request(url);
    m_clock.start();
    if (body.isNull()) {
        m_reply = m_manager.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
        m_reply = m_manager.post(request, body);
    }
    // Qt then reads no further ahead than this, so the probe holds little whatever arrives. The limit
    // reaches the HTTP thread only once the request has started, which a POST does on the next turn of
    // the event loop; set before that, it is lost.
    m_reply->setReadBufferSize(kReadBuffer);
    QMetaObject::invokeMethod(
        m_reply, [reply = m_reply] { reply->setReadBufferSize(kReadBuffer); }, Qt::QueuedConnection);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_contentType = m_reply->rawHeader("Content-Type");
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &FaultProbe::read);
    connect(m_reply, &QNetworkReply::finished, this, &FaultProbe::finish);
}

FaultProbe::~FaultProbe()
{
    if (m_reply) {
        // Disconnecting first keeps the finished signal that abort may raise from reaching finish
        // on a probe being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void FaultProbe::abort()
{
    if (m_reply && !m_finished)
        m_reply->abort();
}

void FaultProbe::read()
{
    if (!m_reply->isOpen())
        return;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return;
    m_lastByteMs = m_clock.elapsed();
    if (m_start.size() < kKept)
        m_start += data.left(kKept - m_start.size());
    // Only the tail of the new data is appended before trimming, so a 64-byte m_end plus a 10-byte
    // piece gives 74 bytes, cut back to the last 64.
    m_end = (m_end + data.right(kKept)).right(kKept);
    m_received += data.size();
    ++m_pieces;
    // m_nextSample starts at 0, so the first non-empty read always takes a sample.
    if (m_received >= m_nextSample && m_baseline >= 0) {
        m_peakGrowth = std::max(m_peakGrowth, residentBytes() - m_baseline);
        m_nextSample = m_received + kSampleEvery;
    }
}

void FaultProbe::finish()
{
    // Picks up bytes still buffered when finished arrives without a last readyRead.
    read();
    m_finished = true;
    m_error = m_reply->error();
    m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_contentType = m_reply->rawHeader("Content-Type");
}

qint64 FaultProbe::residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool ok = false;
    // The second field of statm is the resident size in pages; a missing or non-numeric field
    // leaves ok false and gives -1.
    const qint64 pages = fields.value(1).toLongLong(&ok);
    return ok ? pages * sysconf(_SC_PAGESIZE) : -1;
}
