#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebSocketServer>

#include <chrono>

class QWebSocket;
class ServiceSimulator;

// The push endpoint of the simulator: a WebSocket server on its own loopback port. Each connection gets
// a token ({"type": "token", "token": "<64 hex digits>"}; a connection that asks for its former token
// with the query "token" keeps it). The tokens the phones register with "SaveAppleToken" tie a token to
// the account of the session; whenever a waiting message is queued for an account, every connection
// whose token is tied to it gets {"type": "notification", "payload": {"aps": {...}, "id": "<message>"}}.
class PushEndpoint : public QObject
{
    Q_OBJECT
public:
    struct ReceivedToken
    {
        QString loginName;   // account of the session that sent it
        QString text;        // the registration text as it came
    };

    explicit PushEndpoint(ServiceSimulator &simulator);
    ~PushEndpoint() override;

    // "ws://127.0.0.1:<port>/push"; the server starts listening on first use. Empty when it cannot.
    QUrl url();

    // A registration text "<token>_..." from loginName's session; one without a usable token (the single
    // blank of a phone that wants no pushes) unties every token of that account.
    void receiveToken(const QString &loginName, const QString &text);
    QList<ReceivedToken> receivedTokens() const { return m_received; }
    // Accounts that have a token tied to them, sorted.
    QStringList registeredAccounts() const;
    int connectionCount() const { return int(m_connections.size()); }

    // Queues one demo message for each registered account at every interval (runs only).
    void startDemoMessages(std::chrono::milliseconds interval);

private:
    void accept();
    void deliver(const QString &loginName, const QString &messageId);
    void queueDemoMessages();

    ServiceSimulator &m_simulator;
    QWebSocketServer m_server;
    QHash<QWebSocket *, QString> m_connections;   // connection -> its token (lower-case hex)
    QHash<QString, QString> m_registrations;      // token -> account
    QList<ReceivedToken> m_received;
    QTimer m_demoTimer;
    int m_demoCount = 0;
};
