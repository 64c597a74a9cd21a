/*
 * Checks the simulator's push service. SaveAppleToken records the text a logged-in client sends,
 * and each WebSocket connection to the push endpoint is given a 64-character token. Messages
 * queued for an account are pushed as notifications only to connections whose token that account
 * has registered. PushConnection opens a socket and keeps every text frame as a JSON object; token
 * waits for the first frame, and notified filters out the notification ids. init creates a
 * listening simulator for each test and cleanup deletes it.
 */
#include "MessageOperations.h"
#include "PushOperations.h"
#include "ServiceSimulator.h"
#include "TestClient.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>

namespace {

// One phone's connection to the push endpoint, keeping what arrives.
struct PushConnection
{
    QWebSocket socket;
    QList<QJsonObject> received;

    explicit PushConnection(const QUrl &url)
    {
        // The socket is the context object, so the slot is dropped together with the socket when
        // the connection is destroyed.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &text) {
            received.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        socket.open(url);
    }

    // The token handed out first, or empty when none came.
    QString token()
    {
        // Waits up to five seconds for a frame. Only the first frame counts, and if it is not of
        // type token the result is empty.
        if (!QTest::qWaitFor([this] { return !received.isEmpty(); }, 5000))
            return {};
        const QJsonObject first = received.first();
        return first.value(QLatin1String("type")) == QLatin1String("token") ? first.value(QLatin1String("token")).toString()
                                                                             : QString();
    }

    // The message ids of the notifications so far.
    QStringList notified() const
    {
        QStringList ids;
        for (const QJsonObject &message : received) {
            if (message.value(QLatin1String("type")) == QLatin1String("notification"))
                ids.append(message.value(QLatin1String("payload")).toObject().value(QLatin1String("id")).toString());
        }
        return ids;
    }
};

QJsonObject tokenBody(const QString &text)
{
    return QJsonObject{{QStringLiteral("Token"), text}};
}

QString registration(const QString &token)
{
    // A registration is the token followed by a fixed suffix. A lone space instead ends the
    // registration, as the notification test shows.
    return token + QStringLiteral("_KVD_brenmark_1.0.0_PRO");
}

} // namespace

class PushOperationsTest : public QObject
{
    Q_OBJECT

    ServiceSimulator *m_sim = nullptr;

private Q_SLOTS:
    void init()
    {
        m_sim = new ServiceSimulator;
        QVERIFY(m_sim->listen());
    }
    void cleanup() { delete m_sim; }

    void saveAppleTokenRecordsWhatArrives()
    {
        TestClient client(*m_sim);
        // Without a session the call fails with 500 and nothing is recorded.
        QCOMPARE(client.post(QStringLiteral("SaveAppleToken"), tokenBody(QStringLiteral("ab"))).status, 500);
        QVERIFY(PushOperations::receivedTokens(*m_sim).isEmpty());

        const QByteArray cookie = client.login(QStringLiteral("demo"), QStringLiteral("demo123"));
        const TestAnswer answer = client.post(QStringLiteral("SaveAppleToken"), tokenBody(QStringLiteral(" ")), cookie);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.object().value(QLatin1String("d")), QJsonValue(true));
        const QList<PushEndpoint::ReceivedToken> received = PushOperations::receivedTokens(*m_sim);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().loginName, QStringLiteral("demo"));
        // The text is kept exactly as sent, even when it is a single space.
        QCOMPARE(received.first().text, QStringLiteral(" "));
    }

    void eachConnectionGetsAToken()
    {
        const QUrl url = PushOperations::pushUrl(*m_sim);
        QCOMPARE(url.scheme(), QStringLiteral("ws"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        PushConnection first(url);
        const QString token = first.token();
        // 64 characters. A second connection must be given a different token.
        QCOMPARE(token.size(), 64);
        PushConnection second(url);
        QVERIFY(second.token() != token);

        // A connection that asks for its former token keeps it; a made-up one is replaced.
        QUrl again = url;
        // A token passed in the query is given back only if the endpoint handed it out before; the
        // made-up not-hex gets a fresh 64-character token instead.
        again.setQuery(QStringLiteral("token=") + token);
        PushConnection back(again);
        QCOMPARE(back.token(), token);
        QUrl bogus = url;
        bogus.setQuery(QStringLiteral("token=not-hex"));
        PushConnection other(bogus);
        QCOMPARE(other.token().size(), 64);
        QVERIFY(other.token() != QStringLiteral("not-hex"));
    }

    void notificationsGoToTheRegisteredAccountOnly()
    {
        PushConnection phone(PushOperations::pushUrl(*m_sim));
        const QString token = phone.token();
        TestClient client(*m_sim);
        const QByteArray cookie = client.login(QStringLiteral("admin"), QStringLiteral("admin123"));
        QCOMPARE(client.post(QStringLiteral("SaveAppleToken"), tokenBody(registration(token)), cookie).status, 200);
        QCOMPARE(PushOperations::endpoint(*m_sim)->registeredAccounts(), QStringList{QStringLiteral("admin")});

        // The seed messages queued on first use are not announced, nor are other accounts' messages.
        MessageOperations::queueMessage(*m_sim, QStringLiteral("demo"), QStringLiteral("dealer"), 3, QStringLiteral("not for admin"));
        const QString id = MessageOperations::queueMessage(*m_sim, QStringLiteral("admin"), QStringLiteral("dealer"), 3,
                                                           QStringLiteral("Check the car"));
        // QTRY_COMPARE keeps the event loop running until the frame arrives. The list must be
        // exactly this id, with neither the seed messages nor demo's message in it.
        QTRY_COMPARE(phone.notified(), QStringList{id});
        const QJsonObject aps = phone.received.last().value(QLatin1String("payload")).toObject().value(QLatin1String("aps")).toObject();
        QCOMPARE(aps.value(QLatin1String("alert")).toString(), QStringLiteral("dealer: Check the car"));
        QCOMPARE(aps.value(QLatin1String("badge")).toInt(), 1);

        // A blank registration ends the pushes to the account; a new registration brings them back.
        QCOMPARE(client.post(QStringLiteral("SaveAppleToken"), tokenBody(QStringLiteral(" ")), cookie).status, 200);
        // The blank text removes admin from the registered accounts.
        QVERIFY(PushOperations::endpoint(*m_sim)->registeredAccounts().isEmpty());
        // Queued while admin has no registration. The exact list below proves it was never pushed
        // later.
        MessageOperations::queueMessage(*m_sim, QStringLiteral("admin"), QStringLiteral("dealer"), 3, QStringLiteral("quiet"));
        QCOMPARE(client.post(QStringLiteral("SaveAppleToken"), tokenBody(registration(token)), cookie).status, 200);
        const QString later = MessageOperations::queueMessage(*m_sim, QStringLiteral("admin"), QStringLiteral("dealer"), 3,
                                                              QStringLiteral("heard"));
        QTRY_COMPARE(phone.notified(), (QStringList{id, later}));
    }

    void demoMessagesGoToRegisteredAccounts()
    {
        PushConnection phone(PushOperations::pushUrl(*m_sim));
        TestClient client(*m_sim);
        const QByteArray cookie = client.login(QStringLiteral("admin"), QStringLiteral("admin123"));
        QCOMPARE(client.post(QStringLiteral("SaveAppleToken"), tokenBody(registration(phone.token())), cookie).status, 200);
        // Demo messages every 10 ms. At least two must reach the phone, and they must also sit in
        // admin's queue.
        PushOperations::startDemoMessages(*m_sim, std::chrono::milliseconds(10));
        QTRY_VERIFY(phone.notified().size() >= 2);
        QVERIFY(MessageOperations::waitingCount(*m_sim, QStringLiteral("admin")) >= 2);
    }
};

VG_TEST(PushOperationsTest)

#include "PushOperationsTest.moc"
