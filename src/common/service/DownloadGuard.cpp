#include "DownloadGuard.h"

#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <utility>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace {

// Fresh memory is mapped a page (4 KB) at a time, as it is first written: a body of 50 MB takes 12,000 page
// faults, and on a virtual machine they were most of the time a long trace took to arrive. Where the kernel
// gives large pages on request, a body that size takes a few dozen.
void adviseLargePages(char *data, qint64 bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr page = 4096;
    constexpr qint64 largePage = 2 << 20;
    if (bytes < 2 * largePage)
        return;
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(page - 1);
    madvise(reinterpret_cast<void *>(begin), size_t(end - begin), MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace

DownloadGuard *DownloadGuard::attach(QNetworkReply *reply, const Limits &limits)
{
    return new DownloadGuard(reply, limits);
}

DownloadGuard::DownloadGuard(QNetworkReply *reply, const Limits &limits)
    : QObject(reply)
    , m_reply(reply)
    , m_limits(limits)
{
    auto *deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this] { abortFor(ServiceCall::Failure::Deadline); });
    deadline->start(m_limits.deadlineMs);

    connect(reply, &QNetworkReply::readyRead, this, &DownloadGuard::drain);
    // A declared length past the cap ends the download before its first byte is kept.
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64 total) {
        if (total > m_limits.maxBytes)
            abortFor(ServiceCall::Failure::TooLarge);
    });
    // Qt's HTTP thread sees a read buffer limit only once the request has started, a turn later; without it
    // tens of megabytes can pile up before the first readyRead.
    QMetaObject::invokeMethod(this, [reply] { reply->setReadBufferSize(kChunkBytes); }, Qt::QueuedConnection);
}

void DownloadGuard::abortFor(ServiceCall::Failure why)
{
    if (m_reason != ServiceCall::Failure::None || m_reply->isFinished())
        return;
    stop(why);
}

void DownloadGuard::stop(ServiceCall::Failure why)
{
    m_reason = why;
    m_body.clear();
    if (!m_reply->isFinished())
        m_reply->abort();
}

void DownloadGuard::drain()
{
    if (!m_reply->isOpen() || m_reason != ServiceCall::Failure::None)
        return;
    const qint64 available = m_reply->bytesAvailable();
    // Also once finished: the last chunk may be the one that crosses the cap.
    if (m_body.size() + available > m_limits.maxBytes) {
        stop(ServiceCall::Failure::TooLarge);
        return;
    }
    if (available <= 0)
        return;
    // The declared length is allocated once: a body grown chunk by chunk is copied again at every growth.
    if (m_body.isEmpty()) {
        const qint64 declared = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > available && declared <= m_limits.maxBytes) {
            m_body.reserve(declared);
            adviseLargePages(m_body.data(), declared);
        }
    }
    // Straight from Qt's buffer into the body, without a copy of each chunk on the way.
    const qsizetype at = m_body.size();
    m_body.resize(at + available);
    const qint64 read = m_reply->read(m_body.data() + at, available);
    m_body.resize(at + std::max<qint64>(read, 0));
}

std::optional<QByteArray> DownloadGuard::take()
{
    drain();
    if (m_reason == ServiceCall::Failure::TooLarge)
        return std::nullopt;
    return std::exchange(m_body, {});
}
