/*
 * Exercises the fault control route from outside the simulator, over HTTP, and the servicesim
 * executable's --fault option. The control helper sends a request with any method to the control
 * path resolved against a root URL, waits up to ten seconds, and returns the status and JSON
 * object. faultsOf reads the "faults" list from that answer. Each test builds its own listening
 * ServiceSimulator, so rules never carry over between tests. Checks compare what the route answers
 * with the simulator's own faultRules() and requests().
 */
#include "ServiceSimulator.h"
#include "SimControlRoute.h"
#include "TestClient.h"
#include "TestRegistry.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {
// Login bodies carry the simulator's default access key, so the Login operation answers normally
// unless a fault is scripted.
const QString kKey = QString::fromLatin1(ServiceSimulator::kDefaultAccessKey);

// An answer left at status 0 with an empty object means the reply did not finish in time, so
// comparisons against 200 or 400 fail instead of hanging.
struct ControlAnswer
{
    int status = 0;
    QJsonObject object;
};

// The query is set on the URL, for example "target=Login" for a DELETE that clears one rule.
// sendCustomRequest lets the same helper send GET, POST, PUT and DELETE.
ControlAnswer control(QNetworkAccessManager &manager, const QUrl &root, const QByteArray &method,
                      const QByteArray &body = {}, const QString &query = {})
{
    QUrl url = root.resolved(QUrl(QString::fromLatin1(SimControlRoute::kPath)));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply may finish before the spy connects, so isFinished is checked first rather than
    // waiting for a signal that already fired.
    if (!reply->isFinished() && !finished.wait(10000))
        return {};
    // A body that is not a JSON object yields an empty object, so faultsOf then returns an empty
    // array.
    ControlAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         QJsonDocument::fromJson(reply->readAll()).object()};
    // The answer is copied out before the reply is released through the event loop.
    reply->deleteLater();
    return answer;
}

// An answer without a "faults" member gives an empty array.
QJsonArray faultsOf(const ControlAnswer &answer)
{
    return answer.object.value(QLatin1String("faults")).toArray();
}

QJsonObject demoLogin()
{
    return TestClient::loginBody(QStringLiteral("demo"), QStringLiteral("demo123"), kKey);
}
} // namespace

// Fault scripting from outside the process: the loopback control route and "servicesim --fault".
class SimControlRouteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void setsListsAndClears();
    void refusesBadRequests_data();
    void refusesBadRequests();
    void escapesFaults();
    void refusesOtherPeers();
    void faultOptionOfTheExecutable();
};

void SimControlRouteTest::setsListsAndClears()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    QNetworkAccessManager manager;
    TestClient client(simulator);

    // The separate "status" member comes back folded into the kind text, "status=502", and "times"
    // counts the requests the rule still applies to.
    const ControlAnswer set = control(manager, simulator.root(), "POST",
                                      R"({"target":"Login","kind":"status","status":502,"times":2})");
    QCOMPARE(set.status, 200);
    QCOMPARE(faultsOf(set), QJsonArray({QJsonObject{{QStringLiteral("target"), QStringLiteral("Login")},
                                                    {QStringLiteral("kind"), QStringLiteral("status=502")},
                                                    {QStringLiteral("times"), 2}}}));
    // The leading slash of "/tiles/" is dropped when stored, which is why the cleared list later
    // shows "tiles/".
    QCOMPARE(control(manager, simulator.root(), "POST", R"({"target":"/tiles/","kind":"trickle=200"})").status, 200);
    QCOMPARE(faultsOf(control(manager, simulator.root(), "GET")).size(), 2);

    // This Login uses one of the rule's two times, so the listing below drops from 2 to 1; the
    // Login rule is listed first.
    QCOMPARE(client.post(QStringLiteral("Login"), demoLogin()).status, 502);
    QCOMPARE(faultsOf(control(manager, simulator.root(), "GET")).first()[QLatin1String("times")].toInt(), 1);

    // Clearing by target leaves only the tiles rule in the answer, and Login answers normally
    // again.
    const ControlAnswer cleared = control(manager, simulator.root(), "DELETE", {}, QStringLiteral("target=Login"));
    QCOMPARE(cleared.status, 200);
    QCOMPARE(faultsOf(cleared).size(), 1);
    QCOMPARE(faultsOf(cleared).first()[QLatin1String("target")].toString(), QStringLiteral("tiles/"));
    QCOMPARE(client.post(QStringLiteral("Login"), demoLogin()).body, QByteArray(R"({"d":true})"));

    // Clearing a target that has no rule answers 404.
    QCOMPARE(control(manager, simulator.root(), "DELETE", {}, QStringLiteral("target=Login")).status, 404);
    // A DELETE without a query clears every rule and lists none.
    QVERIFY(faultsOf(control(manager, simulator.root(), "DELETE")).isEmpty());
    QVERIFY(simulator.faultRules().isEmpty());
    // Only the service's own requests are recorded.
    QCOMPARE(simulator.requests().size(), 2);
}

// Each row names a method, a body and the status the route must refuse it with: 400 for bodies it
// cannot read as a rule, 405 for a method it does not serve.
void SimControlRouteTest::refusesBadRequests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    QTest::newRow("not JSON") << QByteArray("POST") << QByteArray("Login:drop") << 400;
    QTest::newRow("JSON array") << QByteArray("POST") << QByteArray(R"([{"target":"Login","kind":"drop"}])") << 400;
    QTest::newRow("no target") << QByteArray("POST") << QByteArray(R"({"kind":"drop"})") << 400;
    QTest::newRow("unknown kind") << QByteArray("POST") << QByteArray(R"({"target":"Login","kind":"boom"})") << 400;
    QTest::newRow("status out of range") << QByteArray("POST")
                                         << QByteArray(R"({"target":"Login","kind":"status","status":99})") << 400;
    QTest::newRow("other method") << QByteArray("PUT") << QByteArray(R"({"target":"Login","kind":"drop"})") << 405;
}

void SimControlRouteTest::refusesBadRequests()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    QNetworkAccessManager manager;
    const ControlAnswer answer = control(manager, simulator.root(), method, body);
    QCOMPARE(answer.status, status);
    // Every refusal carries a non-empty "Message", and no rule is stored.
    QVERIFY(!answer.object.value(QLatin1String("Message")).toString().isEmpty());
    QVERIFY(simulator.faultRules().isEmpty());
}

// Rules on "sim/" and on the control path itself would match the control request; the DELETE still
// answers 200 and clears both, so faults do not reach the control route.
void SimControlRouteTest::escapesFaults()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    simulator.scriptFault(QStringLiteral("sim/"), SimFault::noAnswer());
    simulator.scriptFault(QString::fromLatin1(SimControlRoute::kPath), SimFault::drop());
    QNetworkAccessManager manager;

    QCOMPARE(control(manager, simulator.root(), "DELETE").status, 200);
    QVERIFY(simulator.faultRules().isEmpty());
}

// Reaching the simulator through the machine's own non-loopback IPv4 address makes the peer
// non-loopback, so the control route must refuse with 403 and store nothing. Without such an
// address, or when the simulator cannot listen on it, the test is skipped.
void SimControlRouteTest::refusesOtherPeers()
{
    QHostAddress outside;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            outside = address;
            break;
        }
    }
    if (outside.isNull())
        QSKIP("this machine has no address besides loopback");

    ServiceSimulator simulator;
    if (!simulator.listen(0, outside))
        QSKIP("cannot listen on the machine's own address");
    QTcpSocket socket;
    socket.connectToHost(outside, simulator.port());
    const QByteArray body = R"({"target":"Login","kind":"drop"})";
    RawAnswer answer;
    // A raw socket sends the HTTP request by hand, with Content-Length taken from the body.
    QVERIFY(rawExchange(socket,
                        "POST /sim/fault HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\n\r\n" + body,
                        &answer));
    QCOMPARE(answer.status, 403);
    QVERIFY(simulator.faultRules().isEmpty());
}

// Runs the servicesim binary that sits beside the test binary, or skips if it is absent.
void SimControlRouteTest::faultOptionOfTheExecutable()
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/servicesim");
    if (!QFileInfo::exists(program))
        QSKIP("servicesim is not built beside the tests");

    QProcess help;
    help.start(program, {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(10000));
    const QByteArray usage = help.readAllStandardOutput();
    QVERIFY(usage.contains("--fault <TARGET:KIND[=VALUE]>"));
    QVERIFY(usage.contains("trickle[=MS[,BYTES]]"));

    QProcess refused;
    refused.start(program, {QStringLiteral("--fault"), QStringLiteral("Login:bogus")});
    QVERIFY(refused.waitForFinished(10000));
    // An unknown fault kind makes the program exit with code 2 and name the problem on standard
    // error.
    QCOMPARE(refused.exitCode(), 2);
    QVERIFY(refused.readAllStandardError().contains("unknown fault kind"));

    QProcess server;
    server.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--message-interval"),
                           QStringLiteral("0"), QStringLiteral("--fault"), QStringLiteral("Login:status=418"),
                           QStringLiteral("--fault"), QStringLiteral("GetUserInfo:nulld")});
    QByteArray output;
    // Output is accumulated, because each read returns only the bytes that are new since the last
    // one, until "push on" shows the server is up.
    QTRY_VERIFY_WITH_TIMEOUT((output += server.readAllStandardOutput()).contains("push on"), 10000);
    // The port is the number after "port " up to the line end: in "port 51234\n", at points at '5'
    // and mid returns "51234".
    const qsizetype at = output.indexOf("port ") + 5;
    const int port = output.mid(at, output.indexOf('\n', at) - at).toInt();
    QVERIFY(port > 0);

    QNetworkAccessManager manager;
    const QUrl root(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    // Both --fault rules given on the command line are listed through the control route.
    QCOMPARE(faultsOf(control(manager, root, "GET")).size(), 2);
    QNetworkRequest request(root.resolved(QUrl(QStringLiteral("Server/Mobileservice.asmx/Login"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = manager.post(request, QJsonDocument(demoLogin()).toJson());
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 418);
    delete reply;

    // The child is terminated and waited for, so it does not outlive the test.
    server.terminate();
    QVERIFY(server.waitForFinished(10000));
}

VG_TEST(SimControlRouteTest)
#include "SimControlRouteTest.moc"
