/*
 * Runs the simulator's WebSocket push server and routes message notifications through it. Each
 * accepted connection is told its token; receiveToken ties tokens to accounts, and the simulator's
 * messageQueued signal calls deliver, which sends to every connection whose token is tied to that
 * account. A timer, once started, queues demo messages through MessageOperations::queueMessage
 * like any other message.
 */
#include "PushEndpoint.h"

#include "MessageOperations.h"
#include "ServiceSimulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcSimPush)
Q_LOGGING_CATEGORY(lcSimPush, "vg.simulator.push", QtWarningMsg)

namespace {

// 32 bytes give 64 hex digits.
constexpr int kTokenBytes = 32;

struct DemoMessage
{
    const char *from;
    int msgType;
    const char *context;
};

// What a run sends now and then, in turn.
constexpr DemoMessage kDemoMessages[] = {
    {"Service Notice", 2, "Your devices reported in normally today."},
    {"dealer", 3, "Reminder: the yearly check of your car is due this month."},
    {"Service Notice", 2, "Tip: a geofence around your parking place tells you when the car moves."},
    {"dealer", 3, "Your SIM card balance is low; please top it up soon."},
};

// Accepts only lower-case hex of even length and at least 16 digits, so callers lower-case the
// text first.
bool isHexToken(const QString &text)
{
    if (text.size() < 16 || text.size() % 2 != 0)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
    });
}

// Random bytes hex-encoded; toHex writes lower-case, so the result passes isHexToken.
QString newToken()
{
    QByteArray bytes(kTokenBytes, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

// Answers the compact JSON text it sent.
QString send(QWebSocket *socket, const QJsonObject &message)
{
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    socket->sendTextMessage(text);
    return text;
}

} // namespace

// The simulator parents it, so it is destroyed with the simulator; the timer stays idle until
// startDemoMessages.
PushEndpoint::PushEndpoint(ServiceSimulator &simulator)
    : QObject(&simulator)
    , m_simulator(simulator)
    , m_server(QStringLiteral("servicesim push"), QWebSocketServer::NonSecureMode)
{
    connect(&m_server, &QWebSocketServer::newConnection, this, &PushEndpoint::accept);
    connect(&simulator, &ServiceSimulator::messageQueued, this, &PushEndpoint::deliver);
    connect(&m_demoTimer, &QTimer::timeout, this, &PushEndpoint::queueDemoMessages);
}

PushEndpoint::~PushEndpoint()
{
    // Closed first so no connection arrives while the sockets go.
    m_server.close();
    // Before the members go: a closing socket reports its disconnection to them.
    const QList<QWebSocket *> sockets = findChildren<QWebSocket *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWebSocket *socket : sockets) {
        // Cuts the disconnected handler, which would otherwise touch m_connections during the
        // delete.
        socket->disconnect(this);
        delete socket;
    }
}

// Listens on first call at a loopback port the system picks; later calls reuse that port.
QUrl PushEndpoint::url()
{
    if (!m_server.isListening() && !m_server.listen(QHostAddress::LocalHost, 0)) {
        qCWarning(lcSimPush) << "push endpoint:" << m_server.errorString();
        return {};
    }
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/push").arg(m_server.serverPort()));
}

// Every text is recorded before it is checked. The token is the part before the first '_', trimmed
// and lower-cased. A valid token is tied to loginName, replacing any account it had; one account
// may hold several tokens.
void PushEndpoint::receiveToken(const QString &loginName, const QString &text)
{
    m_received.append({loginName, text});
    const QString token = text.section(QLatin1Char('_'), 0, 0).trimmed().toLower();
    if (isHexToken(token)) {
        m_registrations.insert(token, loginName);
        return;
    }
    // Anything else unties every token the account holds.
    m_registrations.removeIf([&loginName](const auto &entry) { return entry.value() == loginName; });
}

QStringList PushEndpoint::registeredAccounts() const
{
    // An account with several tokens appears more than once; sorting first keeps the result sorted
    // once duplicates go.
    QStringList accounts = m_registrations.values();
    accounts.sort();
    accounts.removeDuplicates();
    return accounts;
}

void PushEndpoint::startDemoMessages(std::chrono::milliseconds interval)
{
    // Calling it again restarts the timer with the new interval.
    m_demoTimer.start(interval);
}

void PushEndpoint::accept()
{
    // Drains every pending connection; parenting each socket lets the destructor find it.
    while (QWebSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        QString token = QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("token")).toLower();
        // A missing or unusable "token" query gets a fresh token, which is not yet tied to any
        // account.
        if (!isHexToken(token))
            token = newToken();
        m_connections.insert(socket, token);
        // The socket is dropped from the map before deletion, so deliver never sends to it
        // afterwards.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
        // The first message on every connection is its token.
        send(socket, QJsonObject{{QStringLiteral("type"), QStringLiteral("token")}, {QStringLiteral("token"), token}});
    }
}

// Builds the alert from the waiting message with that id: "From: Context", or just the context
// when there is no sender. If the id is no longer waiting, or its context is empty, the alert
// stays "New message". The badge counts every message still waiting for the account.
void PushEndpoint::deliver(const QString &loginName, const QString &messageId)
{
    QString alert = QStringLiteral("New message");
    const QJsonArray waiting =
        m_simulator.data().section(QStringLiteral("WaitingMessages")).toObject().value(loginName).toArray();
    for (const QJsonValue &entry : waiting) {
        const QJsonObject row = entry.toObject();
        if (row.value(QLatin1String("_id")).toString() != messageId)
            continue;
        const QString context = row.value(QLatin1String("Context")).toString();
        const QString from = row.value(QLatin1String("From")).toString();
        if (!context.isEmpty())
            alert = from.isEmpty() ? context : from + QStringLiteral(": ") + context;
        break;
    }
    const QJsonObject payload{
        {QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), alert},
                                            {QStringLiteral("badge"), qint64(waiting.size())},
                                            {QStringLiteral("sound"), QStringLiteral("default")}}},
        {QStringLiteral("id"), messageId},
    };
    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("notification")},
                              {QStringLiteral("payload"), payload}};
    // A connection receives the notification only if its token is tied to loginName.
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (m_registrations.value(it.value()) == loginName)
            send(it.key(), message);
    }
}

void PushEndpoint::queueDemoMessages()
{
    // Cycles through the four demo messages, one per tick, queued for every registered account.
    const DemoMessage &demo = kDemoMessages[m_demoCount++ % std::size(kDemoMessages)];
    for (const QString &account : registeredAccounts()) {
        MessageOperations::Message message;
        message.from = QString::fromUtf8(demo.from);
        message.msgType = demo.msgType;
        message.context = QString::fromUtf8(demo.context);
        MessageOperations::queueMessage(m_simulator, account, message);
    }
}
