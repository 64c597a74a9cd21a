#include "DownloadGuard.h"

#include <QNetworkReply>
#include <QTimer>

#include <utility>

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
    // Also once finished: the last chunk may be the one that crosses the cap.
    if (m_body.size() + m_reply->bytesAvailable() > m_limits.maxBytes) {
        stop(ServiceCall::Failure::TooLarge);
        return;
    }
    m_body.append(m_reply->readAll());
}

std::optional<QByteArray> DownloadGuard::take()
{
    drain();
    if (m_reason == ServiceCall::Failure::TooLarge)
        return std::nullopt;
    return std::exchange(m_body, {});
}
