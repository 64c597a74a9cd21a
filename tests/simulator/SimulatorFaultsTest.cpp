/*
 * Runs each fault kind against the Login operation and against a tile route, and checks what a
 * FaultProbe client sees on the wire: network error, status, first and last bytes, size and
 * timing. Target holds the key a rule is scripted under, the request path and the body, and
 * probe() points a FaultProbe at that path under the simulator's root. Further tests cover
 * streaming faults: they must stop when the client aborts or the simulator is destroyed, and must
 * not hold large bodies in memory. The last tests show which paths a key matches and which rule
 * wins when several match.
 */
#include "FaultProbe.h"
#include "ServiceSimulator.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {
// The key for a rule on the Login operation.
const QString kLogin = QStringLiteral("Login");
// A tile path that starts with the "tiles/" key.
const QString kTile = QStringLiteral("tiles/1/0/0.png");
// The first four bytes of the PNG signature, which a normal tile answer starts with.
const QByteArray kPngStart = QByteArray::fromHex("89504e47");
// The most the process may grow while a large body streams through it (it grows by about 2 MB).
constexpr qint64 kFlatBytes = 8LL << 20;

// Demo credentials with the default key, as compact JSON, so Login answers {"d":true} without a
// fault.
QByteArray demoLogin()
{
    return QJsonDocument(QJsonObject{{QStringLiteral("LoginName"), QStringLiteral("demo")},
                                     {QStringLiteral("PassWord"), QStringLiteral("demo123")},
                                     {QStringLiteral("Key"), QString::fromLatin1(ServiceSimulator::kDefaultAccessKey)}})
        .toJson(QJsonDocument::Compact);
}

// Where a table row sends its request: the Login operation or a tile route.
struct Target
{
    // The key the rule is scripted under; it is not the request path.
    QString key;
    // The request path, resolved against the simulator's root.
    QString path;
    QByteArray body;   // null: GET
};

// route picks the tile route; otherwise the Login operation with its POST body.
Target target(bool route)
{
    if (route)
        return {QStringLiteral("tiles/"), kTile, {}};
    return {kLogin, QStringLiteral("Server/Mobileservice.asmx/Login"), demoLogin()};
}

// The probe gets the full URL and the body; tests then only poll its state.
std::unique_ptr<FaultProbe> probe(const ServiceSimulator &simulator, const Target &to)
{
    return std::make_unique<FaultProbe>(simulator.root().resolved(QUrl(to.path)), to.body);
}
} // namespace

// Every fault kind against an operation and a route, as a client sees it on the wire.
class SimulatorFaultsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void completeAnswers_data();
    void completeAnswers();
    void trickleSendsItsBytesATick();
    void streamsStopWhenClientAborts_data();
    void streamsStopWhenClientAborts();
    void largeBodiesKeepMemoryFlat_data();
    void largeBodiesKeepMemoryFlat();
    void streamsEndWithSimulator();
    void routeKeys_data();
    void routeKeys();
    void operationRuleWinsOverPathStart();
};

// Each row runs once for the operation and once for the route, named like "operation: status 503".
void SimulatorFaultsTest::completeAnswers_data()
{
    QTest::addColumn<bool>("route");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<qint64>("size");   // -1: any
    // Least time from request to finish; for the operation trickle row, 10 bytes sent 20 ms apart
    // leave 9 gaps, so at least 180 ms.
    QTest::addColumn<int>("minElapsedMs");

    // The body a status fault answers with when it is given none.
    const QByteArray error = R"({"Message":"error"})";
    // 3 × 1024 × 1024 + 5 = 3145733 bytes.
    const qint64 oversize = 3 * 1024 * 1024 + 5;
    for (const bool route : {false, true}) {
        const char *where = route ? "route" : "operation";
        // What a normal answer starts with, used for the delay row, whose answer is otherwise
        // unchanged.
        const QByteArray normal = route ? kPngStart : QByteArray(R"({"d":true})");
        auto row = [where](const char *name) -> QTestData & { return QTest::addRow("%s: %s", where, name); };
        row("status 503") << route << SimFault::status(503) << QNetworkReply::ServiceUnavailableError << 503 << error
                          << error << qint64(error.size()) << 0;
        row("status 418") << route << SimFault::status(418) << QNetworkReply::ProtocolInvalidOperationError << 418 << error
                          << error << qint64(error.size()) << 0;
        row("status 204") << route << SimFault::status(204) << QNetworkReply::NoError << 204 << QByteArray()
                          << QByteArray() << qint64(0) << 0;
        row("HTML") << route << SimFault::html() << QNetworkReply::NoError << 200 << QByteArray("<!DOCTYPE html>")
                    << QByteArray("</html>") << qint64(-1) << 0;
        row("empty") << route << SimFault::empty() << QNetworkReply::NoError << 200 << QByteArray() << QByteArray()
                     << qint64(0) << 0;
        row("null d") << route << SimFault::nullD() << QNetworkReply::NoError << 200 << QByteArray(R"({"d":null})")
                      << QByteArray(R"({"d":null})") << qint64(10) << 0;
        row("non-JSON") << route << SimFault::nonJson() << QNetworkReply::NoError << 200 << QByteArray("not json")
                        << QByteArray("not json") << qint64(8) << 0;
        // A dropped connection gives no status, no bytes and RemoteHostClosedError.
        row("drop") << route << SimFault::drop() << QNetworkReply::RemoteHostClosedError << 0 << QByteArray()
                    << QByteArray() << qint64(0) << 0;
        row("delay") << route << SimFault::delay(200) << QNetworkReply::NoError << 200 << normal << QByteArray()
                     << qint64(-1) << 200;
        // The oversize body is the {"d":"xxx…"} envelope padded with x so that it totals exactly
        // the requested size.
        row("oversize") << route << SimFault::oversize(oversize) << QNetworkReply::NoError << 200
                        << QByteArray("{\"d\":\"xxxxxxxx") << QByteArray("xxxxxxxx\"}") << oversize << 0;
        // A size of 3 is smaller than the envelope, so only three x bytes are sent.
        row("oversize below the envelope") << route << SimFault::oversize(3) << QNetworkReply::NoError << 200
                                           << QByteArray("xxx") << QByteArray("xxx") << qint64(3) << 0;
    }
    // The whole normal answer arrives in the end, its 10 bytes 20 ms apart.
    QTest::newRow("operation: trickle") << false << SimFault::trickle(20) << QNetworkReply::NoError << 200
                                        << QByteArray(R"({"d":true})") << QByteArray(R"({"d":true})") << qint64(10)
                                        << 180;
}

void SimulatorFaultsTest::completeAnswers()
{
    QFETCH(bool, route);
    QFETCH(SimFault, fault);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(int, status);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    QFETCH(qint64, size);
    QFETCH(int, minElapsedMs);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    const Target to = target(route);
    simulator.scriptFault(to.key, fault);

    const auto answer = probe(simulator, to);
    // Allows 20 s, enough for the 3 MB oversize body and the delayed answers.
    QTRY_VERIFY_WITH_TIMEOUT(answer->finished(), 20000);
    QCOMPARE(answer->error(), error);
    QCOMPARE(answer->status(), status);
    // The received bytes serve as the failure message, so a mismatch shows what arrived.
    QVERIFY2(answer->start().startsWith(start), answer->start().constData());
    QVERIFY2(answer->end().endsWith(end), answer->end().constData());
    // Rows whose size is -1 skip the size check.
    if (size >= 0)
        QCOMPARE(answer->received(), size);
    QVERIFY2(answer->elapsedMs() >= minElapsedMs, qPrintable(QString::number(answer->elapsedMs())));
    // The simulator records the request even when the fault drops or changes the answer.
    QVERIFY(!simulator.requests().isEmpty());
}

// Four bytes a tick: the 10 bytes of {"d":true} come in three pieces (fewer if they run together), not ten.
void SimulatorFaultsTest::trickleSendsItsBytesATick()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    // trickle(20, 4) sends four bytes every 20 ms.
    simulator.scriptFault(kLogin, SimFault::trickle(20, 4));

    const auto answer = probe(simulator, target(false));
    QTRY_VERIFY(answer->finished());
    QCOMPARE(answer->error(), QNetworkReply::NoError);
    QCOMPARE(answer->start(), QByteArray(R"({"d":true})"));
    // 10 bytes at four a tick are 4 + 4 + 2, three pieces at most.
    QVERIFY2(answer->pieces() <= 3, qPrintable(QString::number(answer->pieces())));
    // Three ticks 20 ms apart put the last byte at least 40 ms in.
    QVERIFY2(answer->lastByteMs() >= 40, qPrintable(QString::number(answer->lastByteMs())));
}

void SimulatorFaultsTest::streamsStopWhenClientAborts_data()
{
    QTest::addColumn<bool>("route");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<qint64>("enough");   // body bytes that show the stream goes on; 0: none come
    QTest::addColumn<int>("minElapsedMs"); // least time from the request to the last of them

    for (const bool route : {false, true}) {
        const char *where = route ? "route" : "operation";
        // 8 MiB of the endless body shows that it keeps flowing.
        QTest::addRow("%s: endless", where) << route << SimFault::endless() << qint64(8 * 1024 * 1024) << 0;
        // Four bytes at the default one byte a tick, sent every 25 ms.
        QTest::addRow("%s: trickle", where) << route << SimFault::trickle(25) << qint64(4) << 95;
        // No answer sends nothing, so the test only waits for the request to be recorded.
        QTest::addRow("%s: no answer", where) << route << SimFault::noAnswer() << qint64(0) << 0;
    }
}

void SimulatorFaultsTest::streamsStopWhenClientAborts()
{
    QFETCH(bool, route);
    QFETCH(SimFault, fault);
    QFETCH(qint64, enough);
    QFETCH(int, minElapsedMs);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    const Target to = target(route);
    simulator.scriptFault(to.key, fault);

    const auto answer = probe(simulator, to);
    // Waiting until the request is recorded shows the fault has started before bytes are counted.
    QTRY_COMPARE(simulator.requests().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(answer->received() >= enough, 20000);
    // The answer is still unfinished, so the stream is going on.
    QVERIFY(!answer->finished());
    QCOMPARE(simulator.openConnections(), 1);
    if (enough > 0) {
        QCOMPARE(answer->status(), 200);
        QVERIFY2(answer->lastByteMs() >= minElapsedMs, qPrintable(QString::number(answer->lastByteMs())));
    }
    // The endless body starts like the oversize envelope.
    if (fault.kind == SimFault::Kind::Endless)
        QVERIFY(answer->start().startsWith("{\"d\":\"xxxx"));
    if (fault.kind == SimFault::Kind::Trickle)
        QVERIFY(answer->start().startsWith(route ? kPngStart : QByteArray(R"({"d")")));

    // Aborting from the client side is what the simulator must notice.
    answer->abort();
    QTRY_COMPARE(answer->error(), QNetworkReply::OperationCanceledError);
    // The simulator lets go of the connection, and whatever wrote on it with it.
    QTRY_COMPARE(simulator.openConnections(), 0);
}

void SimulatorFaultsTest::largeBodiesKeepMemoryFlat_data()
{
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<qint64>("enough");

    // Twice the bound below, so a body held whole would break it.
    const qint64 large = 2 * kFlatBytes;
    // Neither fault may be held whole by the sending side or by the probe.
    QTest::newRow("oversize") << SimFault::oversize(large) << large;
    QTest::newRow("endless") << SimFault::endless() << large;
}

// Reads the probe's peak growth in resident memory while at least twice kFlatBytes arrive, and
// requires it to stay below kFlatBytes.
void SimulatorFaultsTest::largeBodiesKeepMemoryFlat()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's quarantine keeps freed blocks resident; the bound is measured without it");
#endif
    QFETCH(SimFault, fault);
    QFETCH(qint64, enough);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    simulator.scriptFault(kLogin, fault);

    const auto answer = probe(simulator, target(false));
    QTRY_VERIFY_WITH_TIMEOUT(answer->received() >= enough, 60000);
    // A negative peak growth means the resident size could not be read.
    if (answer->peakGrowth() < 0)
        QSKIP("no /proc/self/statm to read the resident memory from");
    // Both ends live in this process; neither may hold the body.
    QVERIFY2(answer->peakGrowth() < kFlatBytes, qPrintable(QString::number(answer->peakGrowth())));
    // Oversize must also finish with exactly the 16 MiB asked for; endless never finishes.
    if (fault.kind == SimFault::Kind::Oversize) {
        QTRY_VERIFY(answer->finished());
        QCOMPARE(answer->error(), QNetworkReply::NoError);
        QCOMPARE(answer->received(), enough);
    }
}

// The simulator is held in a unique_ptr so that it can be destroyed while both streams are still
// running.
void SimulatorFaultsTest::streamsEndWithSimulator()
{
    auto simulator = std::make_unique<ServiceSimulator>();
    QVERIFY(simulator->listen());
    simulator->scriptFault(kLogin, SimFault::endless());
    simulator->scriptFault(QStringLiteral("tiles/"), SimFault::trickle(50));

    // A plain socket for the endless body: a QNetworkReply that is holding back (read buffer full)
    // may not notice the close at all.
    QTcpSocket endless;
    qint64 received = 0;
    // Bytes are only counted and then thrown away, so the socket's buffer never fills.
    connect(&endless, &QTcpSocket::readyRead, &endless, [&endless, &received] { received += endless.readAll().size(); });
    endless.connectToHost(QHostAddress::LocalHost, simulator->port());
    // A hand-written POST with the Content-Length of the login body.
    endless.write("POST /Server/Mobileservice.asmx/Login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                  + QByteArray::number(demoLogin().size()) + "\r\n\r\n" + demoLogin());
    const auto trickle = probe(*simulator, target(true));
    // Both streams are shown to be flowing before the simulator goes away.
    QTRY_VERIFY(received > 1024 * 1024 && trickle->received() > 1);

    // Destroying the simulator must close the raw socket and end the trickle reply with
    // RemoteHostClosedError.
    simulator.reset();
    QTRY_COMPARE(endless.state(), QAbstractSocket::UnconnectedState);
    QTRY_VERIFY(trickle->finished());
    QCOMPARE(trickle->error(), QNetworkReply::RemoteHostClosedError);
}

// Each row gives a key, a path it must match with its body, and another path it must not match.
void SimulatorFaultsTest::routeKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("otherPath");

    const QString login = QStringLiteral("Server/Mobileservice.asmx/Login");
    QTest::newRow("push upload") << "server/PushMessage.ashx" << "server/PushMessage.ashx" << QByteArray("{}") << kTile;
    QTest::newRow("message files") << "MessageFiles/" << "MessageFiles/a.jpg" << QByteArray() << kTile;
    QTest::newRow("brand logos") << "images/CarBrand/" << "images/CarBrand/x.png" << QByteArray() << kTile;
    QTest::newRow("banner pictures") << "images/MobileImage/" << "images/MobileImage/banner1.png" << QByteArray()
                                     << kTile;
    // The query string does not stop the path from matching.
    QTest::newRow("report page") << "Server/mobileweb/report.aspx" << "Server/mobileweb/report.aspx?language=en"
                                 << QByteArray() << kTile;
    QTest::newRow("tiles") << "tiles/" << "tiles/satellite/2/1/1.png" << QByteArray() << login;
    // The leading slash is dropped; a key naming one file matches only that file, so 2.png answers
    // normally.
    QTest::newRow("one file") << "/tiles/2/1/1.png" << "tiles/2/1/1.png" << QByteArray() << "tiles/2/1/2.png";
    QTest::newRow("added route") << "custom/" << "custom/thing" << QByteArray() << kTile;
    // A key ending in the operations' path start matches every operation, Login included.
    QTest::newRow("every operation") << "Server/Mobileservice.asmx/" << login << demoLogin() << kTile;
}

void SimulatorFaultsTest::routeKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, otherPath);

    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    // An added route can be targeted like a built-in one.
    simulator.addRoute(QStringLiteral("custom/"),
                       [](const RecordedRequest &) { return SimAnswer::text(200, "text/plain", "custom"); });
    // 599 is the highest status the simulator accepts, and no normal answer uses it.
    simulator.scriptFault(key, SimFault::status(599));

    // Returns -1 if the probe has not finished before qWaitFor's default timeout.
    auto status = [&simulator](const QString &to, const QByteArray &with) {
        FaultProbe answer(simulator.root().resolved(QUrl(to)), with);
        return QTest::qWaitFor([&answer] { return answer.finished(); }) ? answer.status() : -1;
    };
    QCOMPARE(status(path, body), 599);
    // A rule scripted without a count still applies the second time.
    QCOMPARE(status(path, body), 599);
    // Login needs the demo body to answer 200; other paths are fetched with GET.
    const QByteArray otherBody = otherPath.contains(QLatin1String("Login")) ? demoLogin() : QByteArray();
    QCOMPARE(status(otherPath, otherBody), 200);

    // clearFault returns true when a rule was removed.
    QVERIFY(simulator.clearFault(key));
    QVERIFY(simulator.faultRules().isEmpty());
    QVERIFY(status(path, body) != 599);
}

void SimulatorFaultsTest::operationRuleWinsOverPathStart()
{
    ServiceSimulator simulator;
    QVERIFY(simulator.listen());
    // Overlapping rules: a path start and one operation for the service, and two nested route
    // prefixes for tiles.
    simulator.scriptFault(QStringLiteral("Server/Mobileservice.asmx/"), SimFault::status(503));
    // The Login rule applies to one request only.
    simulator.scriptFault(kLogin, SimFault::nullD(), 1);
    simulator.scriptFault(QStringLiteral("tiles/"), SimFault::status(502));
    simulator.scriptFault(QStringLiteral("tiles/1/"), SimFault::status(504));

    auto answer = [&simulator](const QString &to, const QByteArray &with) {
        FaultProbe probe(simulator.root().resolved(QUrl(to)), with);
        return QTest::qWaitFor([&probe] { return probe.finished(); })
                   ? QByteArray::number(probe.status()) + ' ' + probe.start()
                   : QByteArray("none");
    };
    const QString login = QStringLiteral("Server/Mobileservice.asmx/Login");
    // The rule on the operation wins over the path-start rule.
    QCOMPARE(answer(login, demoLogin()), QByteArray(R"(200 {"d":null})"));
    // Counted down and gone: the path start applies again.
    QCOMPARE(answer(login, demoLogin()), QByteArray(R"(503 {"Message":"error"})"));
    // With no rule of its own, GetUserInfo falls under the path start.
    QCOMPARE(answer(QStringLiteral("Server/Mobileservice.asmx/GetUserInfo"), "{}").left(3), QByteArray("503"));
    // "tiles/1/0/0.png" matches both tile keys, and the longer "tiles/1/" wins.
    QCOMPARE(answer(kTile, {}).left(3), QByteArray("504"));
    // Only "tiles/" matches a tile outside "tiles/1/".
    QCOMPARE(answer(QStringLiteral("tiles/2/1/1.png"), {}).left(3), QByteArray("502"));
}

VG_TEST(SimulatorFaultsTest)
#include "SimulatorFaultsTest.moc"
