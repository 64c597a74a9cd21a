/*
 * Drives a fresh ServiceSimulator on a local port, either through a raw QTcpSocket carrying
 * hand-built HTTP/1.1 requests or through TestClient, and checks its transport behaviour. The
 * tests cover how request targets map to operations and status codes, the reuse of one connection
 * with a session cookie, and the recorded request log and its requestRecorded signal. They also
 * cover scripted faults: what each does to the reply, how counted faults run out, and how a fault
 * takes precedence over the session check. The last test shows that a request held without an
 * answer ends when the simulator is destroyed. Each test calls listen() and checks it before
 * port() or a client is used.
 */
#include "ServiceSimulator.h"
#include "TestClient.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {
// The simulator's default access key as a QString, the form TestClient::loginBody takes.
const QString kKey = QString::fromLatin1(ServiceSimulator::kDefaultAccessKey);

// Builds the whole request as bytes, so the target reaches the simulator exactly as given, with a
// doubled slash or a query string intact. Content-Length is the byte size of body, so the GET
// row's empty body gives "Content-Length: 0" followed by the blank line and nothing else.
QByteArray rawRequest(const QByteArray &method, const QByteArray &target, const QByteArray &body)
{
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/json; charset=utf-8\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The demo login as raw bytes for the socket tests, with the same members that demoLogin() builds
// through TestClient.
const QByteArray kDemoLogin = QByteArray(R"({"LoginName":"demo","PassWord":"demo123","Key":")")
                              + QByteArray(ServiceSimulator::kDefaultAccessKey) + "\"}";

QJsonObject demoLogin()
{
    return TestClient::loginBody(QStringLiteral("demo"), QStringLiteral("demo123"), kKey);
}
} // namespace

class SimulatorTransportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void routing_data();
    void routing();
    void keepsConnectionOpen();
    void recordsEveryRequestInOrder();
    void faults_data();
    void faults();
    void faultCountsDown();
    void faultPrecedesSessionCheck();
    void unansweredClosedWithSimulator();
};

// Rows pin down target handling. One or two leading slashes and a query string all reach Login. An
// unknown name inside the service gives 404 but still records that name as the operation. A path
// outside the service, or one segment deeper, gives 404 with an empty operation. GET on a known
// operation gives 405 and still names it.
void SimulatorTransportTest::routing_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("operation");

    QTest::newRow("one slash") << QByteArray("POST") << QByteArray("/Server/Mobileservice.asmx/Login") << 200 << "Login";
    QTest::newRow("two slashes") << QByteArray("POST") << QByteArray("//Server/Mobileservice.asmx/Login") << 200 << "Login";
    QTest::newRow("with query") << QByteArray("POST") << QByteArray("/Server/Mobileservice.asmx/Login?x=1") << 200
                                << "Login";
    QTest::newRow("unknown operation") << QByteArray("POST") << QByteArray("/Server/Mobileservice.asmx/Nope") << 404
                                       << "Nope";
    QTest::newRow("outside the service") << QByteArray("POST") << QByteArray("/favicon.ico") << 404 << "";
    QTest::newRow("deeper path") << QByteArray("POST") << QByteArray("/Server/Mobileservice.asmx/Login/x") << 404 << "";
    QTest::newRow("GET") << QByteArray("GET") << QByteArray("/Server/Mobileservice.asmx/Login") << 405 << "Login";
}

void SimulatorTransportTest::routing()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QString, operation);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, simulator.port());

    RawAnswer answer;
    // POST rows carry the demo login and GET sends no body. rawExchange reports false when no
    // answer is read, which fails the row.
    QVERIFY(rawExchange(socket, rawRequest(method, target, method == "POST" ? kDemoLogin : QByteArray()), &answer));
    QCOMPARE(answer.status, status);
    // The reply must not be compressed, because the body is compared byte for byte below.
    QVERIFY(!answer.head.toLower().contains("content-encoding"));
    if (status == 200)
        QCOMPARE(answer.body, QByteArray(R"({"d":true})"));

    QCOMPARE(simulator.requests().size(), 1);
    const RecordedRequest recorded = simulator.requests().constFirst();
    QCOMPARE(recorded.method, method);
    // The recorded path is the target without its query: "/Server/Mobileservice.asmx/Login?x=1" is
    // recorded as "/Server/Mobileservice.asmx/Login", while a doubled slash is kept as sent.
    const qsizetype question = target.indexOf('?');
    QCOMPARE(recorded.path, QString::fromLatin1(question < 0 ? target : target.left(question)));
    QCOMPARE(recorded.operation, operation);
}

void SimulatorTransportTest::keepsConnectionOpen()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, simulator.port());

    RawAnswer login;
    QVERIFY(rawExchange(socket, rawRequest("POST", "//Server/Mobileservice.asmx/Login", kDemoLogin), &login));
    QCOMPARE(login.status, 200);
    // The session cookie is cut from the Set-Cookie header, from its name up to the first ';', so
    // it holds only name=value without attributes. The position must be above 0, because byte 0 is
    // the start of the status line.
    const qsizetype cookieAt = login.head.indexOf("ASP.NET_SessionId=");
    QVERIFY(cookieAt > 0);
    const QByteArray cookie = login.head.mid(cookieAt, login.head.indexOf(';', cookieAt) - cookieAt);

    RawAnswer info;
    // An empty LoginName must still answer with the demo user, so the name is resolved from the
    // session the cookie identifies.
    QByteArray second = rawRequest("POST", "/Server/Mobileservice.asmx/GetUserInfo", R"({"LoginName":""})");
    // The Cookie header goes in right after the request line, just past the first CRLF, and the
    // request is sent on the same socket as the login.
    second.insert(second.indexOf("\r\n") + 2, "Cookie: " + cookie + "\r\n");
    QVERIFY(rawExchange(socket, second, &info));
    QCOMPARE(info.status, 200);
    QVERIFY(info.body.contains("\"LoginName\":\"demo\""));
    // After two exchanges the socket is still connected, so the simulator keeps the connection
    // open between requests.
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);

    const QList<RecordedRequest> recorded = simulator.requests();
    QCOMPARE(recorded.size(), 2);
    QCOMPARE(recorded.at(0).path, QStringLiteral("//Server/Mobileservice.asmx/Login"));
    QCOMPARE(recorded.at(1).path, QStringLiteral("/Server/Mobileservice.asmx/GetUserInfo"));
    // Header lookup is by lowercase name here and by other cases in the next test, so it ignores
    // case.
    QCOMPARE(recorded.at(1).header("cookie"), cookie);
}

void SimulatorTransportTest::recordsEveryRequestInOrder()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    // The faulted operation is posted second, which shows that a request answered by a fault is
    // still recorded in its place.
    simulator.scriptFault(QStringLiteral("GetUserList"), SimFault::status(503));
    QSignalSpy recorded(&simulator, &ServiceSimulator::requestRecorded);
    TestClient client(simulator);

    client.post(QStringLiteral("Nope"), {{QStringLiteral("a"), 1}});
    client.post(QStringLiteral("GetUserList"), {}, QByteArray("ASP.NET_SessionId=x; other=1"));
    client.post(QStringLiteral("Login"), demoLogin());

    const QList<RecordedRequest> requests = simulator.requests();
    QCOMPARE(recorded.size(), 3);
    QCOMPARE(requests.size(), 3);
    // Each emission of the spy carries the RecordedRequest as its first argument, and the third
    // emission is Login, in the same order as requests().
    QCOMPARE(recorded.at(2).at(0).value<RecordedRequest>().operation, QStringLiteral("Login"));
    QCOMPARE(requests.at(0).operation, QStringLiteral("Nope"));
    QCOMPARE(requests.at(0).json, QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}));
    QCOMPARE(requests.at(1).header("COOKIE"), QByteArray("ASP.NET_SessionId=x; other=1"));
    QCOMPARE(requests.at(1).header("content-type"), QByteArray("application/json; charset=utf-8"));
    // Login was posted with no cookie argument, and no Cookie header reached the simulator.
    QVERIFY(!requests.at(2).hasHeader("Cookie"));
    QCOMPARE(requests.at(2).json, QJsonValue(demoLogin()));
    // requestsFor filters the log by operation name, and here finds only the third request.
    QCOMPARE(simulator.requestsFor(QStringLiteral("Login")).size(), 1);

    simulator.clearRequests();
    QVERIFY(simulator.requests().isEmpty());
}

// A transferTimeoutMs of 0 sets no client time-out, and minElapsedMs is a lower bound on how long
// the answer took.
void SimulatorTransportTest::faults_data()
{
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<int>("transferTimeoutMs");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("minElapsedMs");

    const QByteArray json = "application/json; charset=utf-8";
    // A bare status fault answers with a JSON error body under the JSON content type.
    QTest::newRow("status") << SimFault::status(503) << 0 << QNetworkReply::ServiceUnavailableError << 503 << json
                            << QByteArray(R"({"Message":"error"})") << 0;
    QTest::newRow("status with page") << SimFault::status(500, "<html><body>down</body></html>") << 0
                                      << QNetworkReply::InternalServerError << 500
                                      << QByteArray("text/html; charset=utf-8")
                                      << QByteArray("<html><body>down</body></html>") << 0;
    // Faults that spoil the body keep status 200 and NoError, so only the body and content type
    // show the fault.
    QTest::newRow("non-JSON") << SimFault::nonJson() << 0 << QNetworkReply::NoError << 200
                              << QByteArray("text/plain; charset=utf-8") << QByteArray("not json") << 0;
    // The HTML page is not compared in full; faults() checks only its opening, so this row's body
    // stays empty.
    QTest::newRow("HTML") << SimFault::html() << 0 << QNetworkReply::NoError << 200
                          << QByteArray("text/html; charset=utf-8") << QByteArray() << 0;
    QTest::newRow("null d") << SimFault::nullD() << 0 << QNetworkReply::NoError << 200 << json
                            << QByteArray(R"({"d":null})") << 0;
    QTest::newRow("delay") << SimFault::delay(300) << 0 << QNetworkReply::NoError << 200 << json
                           << QByteArray(R"({"d":true})") << 300;
    // A drop closes the connection without any answer, so there is no status and no content type.
    QTest::newRow("drop") << SimFault::drop() << 0 << QNetworkReply::RemoteHostClosedError << 0 << QByteArray()
                          << QByteArray() << 0;
    // The transfer time-out runs on a coarse timer, which may fire up to 5 % early.
    QTest::newRow("no answer") << SimFault::noAnswer() << 300 << QNetworkReply::OperationCanceledError << 0
                               << QByteArray() << QByteArray() << 280;
}

void SimulatorTransportTest::faults()
{
    QFETCH(SimFault, fault);
    QFETCH(int, transferTimeoutMs);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, minElapsedMs);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    simulator.scriptFault(QStringLiteral("Login"), fault);
    TestClient client(simulator);

    // The fourth argument is the transfer time-out that the "no answer" row relies on; post
    // returns once the reply has finished or been cancelled.
    const TestAnswer answer = client.post(QStringLiteral("Login"), demoLogin(), {}, transferTimeoutMs);
    QVERIFY(answer.finished);
    QCOMPARE(answer.error, error);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.contentType, contentType);
    // An HTML fault is checked only by its doctype prefix.
    if (fault.kind == SimFault::Kind::Html)
        QVERIFY(answer.body.startsWith("<!DOCTYPE html>"));
    else
        QCOMPARE(answer.body, body);
    // On failure the message shows the measured time, which helps when the 300 ms delay row runs
    // close to its bound.
    QVERIFY2(answer.elapsedMs >= minElapsedMs, qPrintable(QString::number(answer.elapsedMs)));
    // Only a delayed answer may carry cookies, because it is the real Login answer sent late;
    // every other fault replaces that answer and sets none.
    QVERIFY(answer.setCookies.isEmpty() || fault.kind == SimFault::Kind::Delay);
    // The request is recorded even when it is dropped or never answered.
    QVERIFY(!simulator.requestsFor(QStringLiteral("Login")).isEmpty());
}

void SimulatorTransportTest::faultCountsDown()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    TestClient client(simulator);

    // A count of 2 applies the fault to the next two calls only, so the third Login gets the real
    // 200.
    simulator.scriptFault(QStringLiteral("Login"), SimFault::status(503), 2);
    QCOMPARE(client.post(QStringLiteral("Login"), demoLogin()).status, 503);
    QCOMPARE(client.post(QStringLiteral("Login"), demoLogin()).status, 503);
    QCOMPARE(client.post(QStringLiteral("Login"), demoLogin()).status, 200);

    // With no count, the fault holds for every call, three here, until clearFaults removes it.
    simulator.scriptFault(QStringLiteral("Login"), SimFault::nullD());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(client.post(QStringLiteral("Login"), demoLogin()).body, QByteArray(R"({"d":null})"));
    simulator.clearFaults();
    QCOMPARE(client.post(QStringLiteral("Login"), demoLogin()).body, QByteArray(R"({"d":true})"));
}

// GetUserInfo is posted with no session cookie. The first call still gets 200 from the null-d
// fault, so the fault is applied before the session check. The second call, after the single use
// is spent, reaches the check and gets 500.
void SimulatorTransportTest::faultPrecedesSessionCheck()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    simulator.scriptFault(QStringLiteral("GetUserInfo"), SimFault::nullD(), 1);
    TestClient client(simulator);

    QCOMPARE(client.post(QStringLiteral("GetUserInfo"), {}).status, 200);
    QCOMPARE(client.post(QStringLiteral("GetUserInfo"), {}).status, 500);
}

void SimulatorTransportTest::unansweredClosedWithSimulator()
{
    // Held in a unique_ptr so the simulator can be destroyed while a request is still open.
    auto simulator = std::make_unique<ServiceSimulator>();
    QVERIFY(simulator->listen());
    simulator->scriptFault(QStringLiteral("Login"), SimFault::noAnswer());
    TestClient client(*simulator);

    QNetworkReply *reply = client.start(QStringLiteral("Login"), demoLogin());
    // QTRY_COMPARE spins the event loop until the simulator has recorded the request, and the
    // reply must still be waiting at that point.
    QTRY_COMPARE(simulator->requests().size(), 1);
    QVERIFY(!reply->isFinished());

    // Destroying the simulator ends the connection it was holding open without an answer.
    simulator.reset();
    // Qt may try the request once more on a new connection, which is then refused.
    const TestAnswer answer = client.post(reply);
    // The second error allows for the retry that the comment above describes.
    QVERIFY(answer.finished);
    QVERIFY2(answer.error == QNetworkReply::RemoteHostClosedError || answer.error == QNetworkReply::ConnectionRefusedError,
             qPrintable(QString::number(answer.error)));
}

VG_TEST(SimulatorTransportTest)
#include "SimulatorTransportTest.moc"
