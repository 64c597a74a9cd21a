/*
 * Tests SimFaultSyntax, which reads faults written as "TARGET:KIND[=VALUE]" or as the control
 * route's JSON objects and writes them back as canonical text with toText. Each data row either
 * gives the expected target or canonical text, or leaves it empty to mean the input is refused. A
 * refusal must set a non-empty error message. An accepted rule is checked for its target, its
 * times count and its canonical text. Option rows also check that parsing the canonical text gives
 * the same text back.
 */
#include "SimFaultSyntax.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QTest>

// The written form of faults: "servicesim --fault TARGET:KIND[=VALUE]" and the control route's JSON.
class SimFaultSyntaxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faultOption_data();
    void faultOption();
    void json_data();
    void json();
};

void SimFaultSyntaxTest::faultOption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");   // empty: refused
    QTest::addColumn<QString>("canonical");

    // Accepted rows give the input, the target as stored and the canonical kind text.
    QTest::newRow("status with code") << "GetDeviceList:status=500" << "GetDeviceList" << "status=500";
    QTest::newRow("status, any code") << "GetDeviceList:status=418" << "GetDeviceList" << "status=418";
    // A status without a code defaults to 500.
    QTest::newRow("status without code") << "Login:status" << "Login" << "status=500";
    QTest::newRow("trickle with interval") << "GetDeviceList:trickle=2000" << "GetDeviceList" << "trickle=2000";
    // A trickle without an interval defaults to 2000.
    QTest::newRow("trickle without interval") << "Login:trickle" << "Login" << "trickle=2000";
    QTest::newRow("trickle with bytes a tick") << "Login:trickle=20,64" << "Login" << "trickle=20,64";
    // One byte per tick is the default, so the canonical form leaves ",1" out.
    QTest::newRow("trickle of one byte a tick") << "Login:trickle=20,1" << "Login" << "trickle=20";
    QTest::newRow("oversize in bytes") << "Login:oversize=1000" << "Login" << "oversize=1000";
    // 70M is 70 × 1024 × 1024 = 73400320 bytes, and a bare "oversize" defaults to the same size.
    QTest::newRow("oversize in M") << "Login:oversize=70M" << "Login" << "oversize=73400320";
    // k multiplies by 1024: 2k is 2048.
    QTest::newRow("oversize in k") << "Login:oversize=2k" << "Login" << "oversize=2048";
    QTest::newRow("oversize by default") << "Login:oversize" << "Login" << "oversize=73400320";
    QTest::newRow("delay") << "Login:delay=0" << "Login" << "delay=0";
    // Leading slashes are dropped from the target and the trailing one is kept.
    QTest::newRow("route with slash") << "/images/CarBrand/:html" << "images/CarBrand/" << "html";
    QTest::newRow("push upload") << "server/PushMessage.ashx:drop" << "server/PushMessage.ashx" << "drop";
    // Kind names are matched without regard to case, dashes or underscores, and are written back
    // in lower case.
    QTest::newRow("kind in other case") << "Login:NoAnswer" << "Login" << "noanswer";
    QTest::newRow("kind with dash") << "Login:no-answer" << "Login" << "noanswer";
    QTest::newRow("kind with underscore") << "Login:null_d" << "Login" << "nulld";
    QTest::newRow("empty") << "Login:empty" << "Login" << "empty";
    QTest::newRow("non-JSON") << "Login:nonjson" << "Login" << "nonjson";
    QTest::newRow("endless") << "Login:endless" << "Login" << "endless";

    // The rows from here on are refused.
    QTest::newRow("no kind") << "Login" << "" << "";
    QTest::newRow("no target") << ":html" << "" << "";
    // Once its slashes are removed, this target is empty.
    QTest::newRow("only slashes") << "//:html" << "" << "";
    QTest::newRow("unknown kind") << "Login:bogus" << "" << "";
    QTest::newRow("empty kind") << "Login:" << "" << "";
    // Status codes below 100 and from 600 up are refused.
    QTest::newRow("status too small") << "Login:status=99" << "" << "";
    QTest::newRow("status too large") << "Login:status=600" << "" << "";
    QTest::newRow("status not a number") << "Login:status=abc" << "" << "";
    // Kinds that take no value refuse an "=VALUE".
    QTest::newRow("value on a kind without one") << "Login:html=3" << "" << "";
    QTest::newRow("trickle of zero") << "Login:trickle=0" << "" << "";
    QTest::newRow("negative interval") << "Login:trickle=-5" << "" << "";
    // No blank is allowed between "=" and the number, and a plus sign is refused too.
    QTest::newRow("blank before value") << "Login:trickle= 5" << "" << "";
    QTest::newRow("trickle of no bytes a tick") << "Login:trickle=20,0" << "" << "";
    QTest::newRow("trickle without the byte count") << "Login:trickle=20," << "" << "";
    // The ",BYTES" part is only read for trickle.
    QTest::newRow("byte count on another kind") << "Login:delay=20,4" << "" << "";
    QTest::newRow("plus sign") << "Login:delay=+5" << "" << "";
    QTest::newRow("empty value") << "Login:delay=" << "" << "";
    QTest::newRow("unknown unit") << "Login:oversize=2X" << "" << "";
    // Unit letters are only read for oversize, and only the known units are accepted.
    QTest::newRow("unit elsewhere") << "Login:delay=2k" << "" << "";
    // 2000G is more than 1024G, which is a terabyte.
    QTest::newRow("oversize beyond a terabyte") << "Login:oversize=2000G" << "" << "";
    // 99999999999 ms is far beyond the 86400000 ms in a day.
    QTest::newRow("delay beyond a day") << "Login:delay=99999999999" << "" << "";
}

void SimFaultSyntaxTest::faultOption()
{
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(QString, canonical);

    QString error;
    const std::optional<SimFaultRule> rule = SimFaultSyntax::parseRule(text, &error);
    QCOMPARE(rule.has_value(), !target.isEmpty());
    if (!rule) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(rule->target, target);
    // The option form carries no count, so the rule's times is -1.
    QCOMPARE(rule->times, -1);
    QCOMPARE(SimFaultSyntax::toText(rule->fault), canonical);
    // The written form reads back as the same fault.
    QCOMPARE(SimFaultSyntax::toText(*SimFaultSyntax::parse(canonical)), canonical);
}

// Each row gives a control-route JSON object, the expected canonical text (empty when refused),
// the expected times and the expected body of a status fault.
void SimFaultSyntaxTest::json_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("canonical");   // empty: refused
    QTest::addColumn<int>("times");
    QTest::addColumn<QByteArray>("body");

    // A kind's value can come from a member named for that kind: intervalMs, bytesPerTick, status,
    // size or delayMs.
    QTest::newRow("value as member") << QByteArray(R"({"target":"Login","kind":"trickle","intervalMs":200})")
                                     << "trickle=200" << -1 << QByteArray();
    // A value written into the kind text wins over the member: trickle=300 even with intervalMs 5.
    QTest::newRow("value in kind") << QByteArray(R"({"target":"Login","kind":"trickle=300","intervalMs":5})")
                                   << "trickle=300" << -1 << QByteArray();
    QTest::newRow("bytes a tick as member")
        << QByteArray(R"({"target":"Login","kind":"trickle","intervalMs":20,"bytesPerTick":64})") << "trickle=20,64"
        << -1 << QByteArray();
    // bytesPerTick alone keeps the default 2000 interval.
    QTest::newRow("bytes a tick at the default interval")
        << QByteArray(R"({"target":"Login","kind":"trickle","bytesPerTick":64})") << "trickle=2000,64" << -1
        << QByteArray();
    // A status may be given as text, and without a "body" member the fault answers
    // {"Message":"error"}.
    QTest::newRow("value as text") << QByteArray(R"({"target":"Login","kind":"status","status":"503"})")
                                   << "status=503" << -1 << QByteArray(R"({"Message":"error"})");
    // A "body" member replaces the default error body.
    QTest::newRow("status with body") << QByteArray(R"({"target":"Login","kind":"status","status":500,"body":"<p>"})")
                                      << "status=500" << -1 << QByteArray("<p>");
    QTest::newRow("times") << QByteArray(R"({"target":"tiles/","kind":"drop","times":2})") << "drop" << 2
                           << QByteArray();
    QTest::newRow("size") << QByteArray(R"({"target":"Login","kind":"oversize","size":4096})") << "oversize=4096"
                          << -1 << QByteArray();
    // Members that belong to other kinds are ignored rather than refused.
    QTest::newRow("member of another kind ignored")
        << QByteArray(R"({"target":"Login","kind":"endless","size":4096})") << "endless" << -1 << QByteArray();

    // The rows from here on are refused; their times column is not read.
    QTest::newRow("no target") << QByteArray(R"({"kind":"drop"})") << "" << 0 << QByteArray();
    QTest::newRow("target not a text") << QByteArray(R"({"target":5,"kind":"drop"})") << "" << 0 << QByteArray();
    QTest::newRow("no kind") << QByteArray(R"({"target":"Login"})") << "" << 0 << QByteArray();
    // Numbers must be whole: 2.5 ms and 1.5 times are refused.
    QTest::newRow("fractional value") << QByteArray(R"({"target":"Login","kind":"delay","delayMs":2.5})") << "" << 0
                                      << QByteArray();
    QTest::newRow("fractional times") << QByteArray(R"({"target":"Login","kind":"drop","times":1.5})") << "" << 0
                                      << QByteArray();
    QTest::newRow("no bytes a tick")
        << QByteArray(R"({"target":"Login","kind":"trickle","intervalMs":20,"bytesPerTick":0})") << "" << 0
        << QByteArray();
    // Unlike status, times written as text is refused.
    QTest::newRow("times as text") << QByteArray(R"({"target":"Login","kind":"drop","times":"2"})") << "" << 0
                                   << QByteArray();
}

void SimFaultSyntaxTest::json()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, canonical);
    QFETCH(int, times);
    QFETCH(QByteArray, body);

    QString error;
    // A document that is not a JSON object reaches fromJson as an empty object.
    const std::optional<SimFaultRule> rule = SimFaultSyntax::fromJson(QJsonDocument::fromJson(json).object(), &error);
    QCOMPARE(rule.has_value(), !canonical.isEmpty());
    if (!rule) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(SimFaultSyntax::toText(rule->fault), canonical);
    QCOMPARE(rule->times, times);
    // The body is only compared for status faults.
    if (rule->fault.kind == SimFault::Kind::Status)
        QCOMPARE(rule->fault.body, body);
}

VG_TEST(SimFaultSyntaxTest)
#include "SimFaultSyntaxTest.moc"
