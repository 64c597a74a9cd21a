/*
 * Keeps a WebSocket to the push endpoint open while a registration is wanted. Token messages
 * become registration signals, and notification messages become received notifications. The socket
 * is made on first use by socket(). Each disconnect goes through connectionLost, which reports the
 * first failure of a registration and arms the single-shot retry timer. The retry delay doubles up
 * to the longest delay, and a successful connection resets it. Every reopening carries the known
 * token as hex in the "token" query.
 */
#include "WebSocketPushService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPush, "vg.push", QtWarningMsg)

namespace {

bool isHexToken(const QString &text)
{
    // Hex encodes each byte as two digits, so an empty or odd-length text cannot be a token.
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}

} // namespace

WebSocketPushService::WebSocketPushService(const QUrl &endpoint, QObject *parent)
    : PushService(parent)
    , m_endpoint(endpoint)
{
    m_retry.setSingleShot(true);
    // The timer reopens through open(), which does nothing once registration is no longer wanted.
    connect(&m_retry, &QTimer::timeout, this, &WebSocketPushService::open);
}

WebSocketPushService::~WebSocketPushService()
{
    m_wanted = false;
    if (m_socket) {
        // Signals are cut before abort so that the disconnect caused by abort does not reach
        // connectionLost during destruction.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QWebSocket &WebSocketPushService::socket()
{
    if (m_socket)
        return *m_socket;
    m_socket = std::make_unique<QWebSocket>();
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, &WebSocketPushService::received);
    connect(m_socket.get(), &QWebSocket::connected, this, [this] {
        qCDebug(lcPush) << "connected";
        m_nextRetryDelay = m_firstRetryDelay;
    });
    connect(m_socket.get(), &QWebSocket::disconnected, this, [this] { connectionLost(m_socket->errorString()); });
    return *m_socket;
}

void WebSocketPushService::registerForRemoteNotifications()
{
    m_wanted = true;
    // A new registration reports its next token or failure even if the previous one was already
    // answered.
    m_answered = false;
    // A socket that is connecting, connected or closing is left alone rather than opened twice.
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState) {
        // Registering again while connected hands out the token again, as the platform does.
        if (!m_token.isEmpty() && isConnected())
            QMetaObject::invokeMethod(this, [this] { Q_EMIT didRegisterForRemoteNotifications(m_token); },
                                      Qt::QueuedConnection);
        return;
    }
    // A pending retry is stopped so that only this opening runs.
    m_retry.stop();
    open();
}

bool WebSocketPushService::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void WebSocketPushService::setRetryDelays(std::chrono::milliseconds first, std::chrono::milliseconds longest)
{
    m_firstRetryDelay = first;
    m_longestRetryDelay = longest;
    m_nextRetryDelay = first;
}

void WebSocketPushService::open()
{
    if (!m_wanted)
        return;
    const QString scheme = m_endpoint.scheme();
    if (!m_endpoint.isValid() || m_endpoint.host().isEmpty()
        || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        // A bad endpoint ends the registration, so no retry follows; the failure is queued so it
        // arrives after the caller returns.
        m_wanted = false;
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT didFailToRegisterForRemoteNotifications(QStringLiteral("no push endpoint configured")); },
            Qt::QueuedConnection);
        return;
    }
    QUrl url = m_endpoint;
    if (!m_token.isEmpty()) {
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("token"));
        // toHex gives lowercase digits: bytes 0xAB 0x01 are sent as "ab01".
        query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(m_token.toHex()));
        url.setQuery(query);
    }
    socket().open(url);
}

void WebSocketPushService::connectionLost(const QString &reason)
{
    if (!m_wanted)
        return;
    qCDebug(lcPush) << "connection lost:" << reason;
    if (!m_answered) {
        m_answered = true;
        Q_EMIT didFailToRegisterForRemoteNotifications(reason);
    }
    // With the default delays, the retries wait 2 s, 4 s, 8 s, 16 s, 32 s, then 60 s each time.
    m_retry.start(m_nextRetryDelay);
    m_nextRetryDelay = std::min(m_nextRetryDelay * 2, m_longestRetryDelay);
}

void WebSocketPushService::received(const QString &message)
{
    // Text that is not a JSON object yields an empty object, whose empty type is only logged
    // below.
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString type = object.value(QLatin1String("type")).toString();
    if (type == QLatin1String("token")) {
        const QString hex = object.value(QLatin1String("token")).toString();
        if (!isHexToken(hex)) {
            qCWarning(lcPush) << "the endpoint sent an unusable token";
            return;
        }
        const QByteArray token = QByteArray::fromHex(hex.toLatin1());
        const bool changed = token != m_token;
        m_token = token;
        // A reconnection that keeps the token is no news to the application.
        const bool tell = changed || !m_answered;
        m_answered = true;
        if (tell)
            Q_EMIT didRegisterForRemoteNotifications(m_token);
        return;
    }
    if (type == QLatin1String("notification")) {
        Q_EMIT didReceiveRemoteNotification(object.value(QLatin1String("payload")).toObject().toVariantMap());
        return;
    }
    qCDebug(lcPush) << "ignored a message of type" << type;
}
