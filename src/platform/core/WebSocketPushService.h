#pragma once

#include "PushService.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <memory>

#include <chrono>

Q_DECLARE_LOGGING_CATEGORY(lcPush)

// The push service of runs: a WebSocket to the push endpoint, which sends
//   {"type": "token", "token": "<hex>"}            once the connection stands, and
//   {"type": "notification", "payload": {...}}      for each notification.
// A dropped connection is opened again after a delay that grows up to a minute; it asks for the token
// it had (query "token"), so the token stays the same while the process runs.
class WebSocketPushService : public PushService
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstRetryDelay{2000};
    static constexpr std::chrono::milliseconds kLongestRetryDelay{60000};

    explicit WebSocketPushService(const QUrl &endpoint, QObject *parent = nullptr);
    ~WebSocketPushService() override;

    void registerForRemoteNotifications() override;

    QByteArray token() const { return m_token; }
    bool isConnected() const;
    // Tests shorten the wait before a new connection.
    void setRetryDelays(std::chrono::milliseconds first, std::chrono::milliseconds longest);

private:
    void open();
    void connectionLost(const QString &reason);
    void received(const QString &message);

    QUrl m_endpoint;
    QWebSocket &socket();

    // Made on the first connection: a QWebSocket loads the TLS backend and the system's certificates when
    // it is made, tens of milliseconds that a launch without a push endpoint need not wait for.
    std::unique_ptr<QWebSocket> m_socket;
    QTimer m_retry;
    QByteArray m_token;
    std::chrono::milliseconds m_firstRetryDelay = kFirstRetryDelay;
    std::chrono::milliseconds m_longestRetryDelay = kLongestRetryDelay;
    std::chrono::milliseconds m_nextRetryDelay = kFirstRetryDelay;
    bool m_wanted = false;
    // Whether this registration got its answer (a token or a failure): a failure is reported once,
    // not at every retry.
    bool m_answered = false;
};
