#pragma once

#include "ServiceCall.h"

#include <QByteArray>
#include <QObject>

#include <optional>

class QNetworkReply;

// Keeps one download within bounds: a total deadline however slowly bytes trickle in, and a size cap checked
// on every chunk as it arrives. Qt's transfer time-out only measures inactivity, and readAll() after
// finished() would hold an endless answer whole, so the guard takes the body out of Qt's buffer itself and
// aborts the reply past either bound. It is a child of its reply and dies with it.
class DownloadGuard : public QObject
{
public:
    struct Limits
    {
        qint64 maxBytes = 0;
        int deadlineMs = 0;
    };

    // The most Qt buffers for the reply between two turns of the event loop.
    static constexpr qint64 kChunkBytes = 1 << 20;

    // Guards reply from now on; call it as soon as the request is sent.
    static DownloadGuard *attach(QNetworkReply *reply, const Limits &limits);

    // Aborts the reply and remembers why, unless it has finished or was aborted already.
    void abortFor(ServiceCall::Failure why);
    // Deadline or TooLarge when the guard ended the reply, else None.
    ServiceCall::Failure abortReason() const { return m_reason; }

    // The whole body once the reply finished; none when it grew past the cap.
    std::optional<QByteArray> take();

private:
    DownloadGuard(QNetworkReply *reply, const Limits &limits);
    void drain();
    void stop(ServiceCall::Failure why);

    QNetworkReply *m_reply;
    Limits m_limits;
    ServiceCall::Failure m_reason = ServiceCall::Failure::None;
    QByteArray m_body;
};
