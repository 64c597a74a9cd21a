/*
 * Drives the push path through a WebSocketPushService, both end to end and on its own. The first
 * test wires the service into an AppDelegate on a simulated shell session, logs in through the
 * login screen, and follows a queued message from the push endpoint to the local store. The
 * data-driven test checks that an empty address or a non-WebSocket address fails registration with
 * one fixed message. The last test runs its own TCP listener that refuses connections until it is
 * switched up and then hands sockets to a QWebSocketServer, to check retrying, token delivery,
 * notifications and reconnection with the same token.
 */
#include "AppDelegate.h"
#include "CheckNetwork.h"
#include "DBManager.h"
#include "FakeReachability.h"
#include "LoginVC.h"
#include "MessageOperations.h"
#include "NotificationCenter.h"
#include "PushOperations.h"
#include "RootWindow.h"
#include "ShellSession.h"
#include "TestRegistry.h"
#include "WebSocketPushService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

class PushServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The whole way: the endpoint's token is stored, the login registers it, and a message queued for the
    // account comes in as a notification whose fetch stores it.
    void aQueuedMessageReachesTheStore()
    {
        ShellSession session;
        WebSocketPushService push(PushOperations::pushUrl(session.sim()));
        // The fake probe reports WiFi and is installed globally, so the delegate sees a network;
        // the end of the test removes it again so later tests do not inherit it.
        FakeReachability probe(Reachability::WiFi);
        CheckNetwork::setReachability(&probe);
        AppDelegate delegate(&push);
        delegate.applicationDidFinishLaunchingWithOptions(QCoreApplication::instance(), {});
        // QTRY polls until launch has stored the token; 64 characters is the hex form of 32 raw
        // bytes, and the next comparison ties it to the service's own token.
        QTRY_COMPARE(ShellSession::setting(SettingsKeys::kDeviceToken).size(), 64);
        const QString token = ShellSession::setting(SettingsKeys::kDeviceToken);
        QCOMPARE(token, QString::fromLatin1(push.token().toHex()));

        auto *login = qobject_cast<LoginVC *>(delegate.window()->rootViewController());
        login->txtName()->setText(QStringLiteral("admin"));
        login->txtPassword()->setText(QStringLiteral("admin123"));
        QSignalSpy loggedIn(login, &LoginVC::loginFinished);
        login->clickLogin();
        // Login is asynchronous, so the spy waits up to 10 seconds for loginFinished.
        QVERIFY(loggedIn.wait(10000));
        PushEndpoint *endpoint = PushOperations::endpoint(session.sim());
        QTRY_COMPARE(endpoint->registeredAccounts(), QStringList{QStringLiteral("admin")});
        // The endpoint must receive the token stored at launch followed by the fixed suffix, so
        // registration after login reuses that token rather than getting a new one.
        QVERIFY(endpoint->receivedTokens().constLast().text.startsWith(token + QStringLiteral("_KVD_brenmark_")));

        int announced = 0;
        // context is passed to addObserver as the observer's context, and both it and announced
        // live until the test returns.
        QObject context;
        NotificationCenter::defaultCenter().addObserver(QStringLiteral("ReceiveRemoteNotification"), &context,
                                                        [&announced](const Notification &) { ++announced; });
        QSignalSpy fetched(&delegate, &AppDelegate::queryMessageFinished);
        const QString id = MessageOperations::queueMessage(session.sim(), QStringLiteral("admin"),
                                                           QStringLiteral("dealer"), 3, QStringLiteral("hello"));
        QVERIFY(fetched.wait(10000));
        // The first argument of queryMessageFinished is read as a count: the one queued message
        // gives exactly one fetched message and one announcement.
        QCOMPARE(fetched.first().first().toInt(), 1);
        QCOMPARE(announced, 1);
        const QList<UserMessageQuery> stored =
            DBManager::selectUserMessageQueryByUserName(QStringLiteral("admin"), QStringLiteral("dealer"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().id_.toString(), id);

        // Deleting the stored message and its list entries leaves the shared database as other
        // tests expect it.
        DBManager::deleteUserMessageQueryByid(id);
        DBManager::deleteUserMessageListByFrom(QStringLiteral("dealer"));
        CheckNetwork::setReachability(nullptr);
    }

    void noEndpointFailsTheRegistration_data()
    {
        QTest::addColumn<QUrl>("endpoint");
        QTest::newRow("none configured") << QUrl();
        QTest::newRow("not a WebSocket address") << QUrl(QStringLiteral("http://127.0.0.1:1/push"));
    }

    void noEndpointFailsTheRegistration()
    {
        QFETCH(QUrl, endpoint);
        WebSocketPushService push(endpoint);
        QSignalSpy failed(&push, &PushService::didFailToRegisterForRemoteNotifications);
        push.registerForRemoteNotifications();
        QVERIFY(failed.wait(5000));
        // Both rows end in the same message, so a missing address and a wrong scheme count as the
        // same failure.
        QCOMPARE(failed.first().first().toString(), QStringLiteral("no push endpoint configured"));
    }

    // An endpoint that is down is reported once; the service keeps trying and gets its token when the
    // endpoint comes up, and a dropped connection comes back with the same token.
    void retriesUntilTheEndpointAnswers()
    {
        // The endpoint's port is held from the start; while it is down it drops each connection at once.
        QTcpServer endpoint;
        // Port 0 lets the system choose a free port, and listening from the start keeps that
        // address fixed while the endpoint is down.
        QVERIFY(endpoint.listen(QHostAddress::LocalHost, 0));
        QWebSocketServer server(QStringLiteral("test push"), QWebSocketServer::NonSecureMode);
        bool up = false;
        // While up is false, each incoming socket is aborted at once and the service sees a failed
        // connection; once up is true, sockets go to the WebSocket server instead.
        connect(&endpoint, &QTcpServer::newConnection, &endpoint, [&] {
            while (QTcpSocket *socket = endpoint.nextPendingConnection()) {
                if (up) {
                    server.handleConnection(socket);
                } else {
                    socket->abort();
                    socket->deleteLater();
                }
            }
        });
        WebSocketPushService push(QUrl(QStringLiteral("ws://127.0.0.1:%1/push").arg(endpoint.serverPort())));
        // Short retry delays of 20 and 40 ms keep the retry loop fast enough for the waits below.
        push.setRetryDelays(std::chrono::milliseconds(20), std::chrono::milliseconds(40));
        QSignalSpy failed(&push, &PushService::didFailToRegisterForRemoteNotifications);
        QSignalSpy registered(&push, &PushService::didRegisterForRemoteNotifications);
        QSignalSpy notified(&push, &PushService::didReceiveRemoteNotification);
        push.registerForRemoteNotifications();
        // The first refused attempt must raise a failure signal.
        QVERIFY(failed.wait(5000));

        up = true;
        QList<QUrl> asked;
        QWebSocket *connection = nullptr;
        connect(&server, &QWebSocketServer::newConnection, &server, [&] {
            // The server does not own what it hands out.
            connection = server.nextPendingConnection();
            // The socket is destroyed together with the server at the end of the test.
            connection->setParent(&server);
            asked.append(connection->requestUrl());
            // Every connection, first or repeated, is sent the same token, which the service
            // decodes from hex.
            connection->sendTextMessage(QStringLiteral(R"({"type":"token","token":"a1b2c3d4e5f60718"})"));
        });
        QVERIFY(registered.wait(5000));
        // The 16 hex characters arrive as the 8 raw bytes they encode.
        QCOMPARE(registered.first().first().toByteArray(), QByteArray::fromHex("a1b2c3d4e5f60718"));
        // Retries after the first failure stay silent, so only one failure signal is counted.
        QCOMPARE(failed.size(), 1);

        connection->sendTextMessage(QStringLiteral(R"({"type":"notification","payload":{"aps":{"alert":"hi"}}})"));
        QVERIFY(notified.wait(5000));
        QCOMPARE(notified.first().first().toMap().value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")),
                 QVariant(QStringLiteral("hi")));

        // Dropped: it comes back asking for its token, and the same token is no news.
        connection->close();
        // The connection is closed from the server side, so the service must reconnect on its own;
        // a second recorded request URL shows that it did.
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, 5000);
        // The reconnect carries the earlier token as its token query item.
        QCOMPARE(QUrlQuery(asked.last()).queryItemValue(QStringLiteral("token")), QStringLiteral("a1b2c3d4e5f60718"));
        // Messages come in order: once this one is in, the token before it was handled.
        connection->sendTextMessage(QStringLiteral(R"({"type":"notification","payload":{}})"));
        QTRY_COMPARE(notified.size(), 2);
        QVERIFY(push.isConnected());
        // Getting the same token again raises no second registration, and the failure count stays
        // unchanged.
        QCOMPARE(registered.size(), 1);
        QCOMPARE(failed.size(), 1);
    }
};

VG_TEST(PushServiceTest)

#include "PushServiceTest.moc"
