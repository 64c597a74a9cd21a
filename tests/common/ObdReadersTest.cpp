/*
 * Tests Tool::readOBDInfoFromObj, which turns a JSON value into an optional OBDInfo whose 67
 * members v001 to v067 are optional texts, reachable by number through the member pointers from
 * ObdFields::value. The helper parse extracts the "o" member of a literal, present lists the
 * numbers of the members that hold a value, and nested builds deeply bracketed answers. The slots
 * pin down the member list, the exact key spellings, the per-value rules for blanks, numbers and
 * structures, what kinds of argument give a reading, and that broken answers passed through
 * ServiceAnswer::d give a reading with nothing in it.
 */
#include "ObdReaders.h"
#include "ServiceAnswer.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonValue parse(const char *json)
{
    // Gives the "o" member of the parsed object; when the text is invalid or has no "o", the
    // result is undefined.
    return QJsonDocument::fromJson(QByteArray(json)).object().value(QLatin1String("o"));
}

// The numbers of the values that hold something.
QList<int> present(const OBDInfo &reading)
{
    // Applies each member pointer to the reading with .* for n from 1 to valueCount. A reading
    // holding only v008 and v041 gives {8, 41}.
    QList<int> numbers;
    for (int n = 1; n <= OBDInfo::valueCount; ++n) {
        if ((reading.*ObdFields::value(n)).has_value())
            numbers.append(n);
    }
    return numbers;
}

QString nested(int depth)
{
    // nested(3) gives {"d":[[[]]]}.
    return QStringLiteral(R"({"d":)") + QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'))
           + QLatin1Char('}');
}

} // namespace

class ObdReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void membersAreTheSixtySevenNumberedOnes()
    {
        const QStringList members = ObdFields::reading().members();
        QCOMPARE(members.size(), 67);
        QCOMPARE(members.first(), QStringLiteral("V001"));
        // Index 9 is V010 because V001 sits at index 0.
        QCOMPARE(members.at(9), QStringLiteral("V010"));
        QCOMPARE(members.last(), QStringLiteral("V067"));
        // Numbers outside 1..67 give nullptr, so present must keep n within 1..valueCount before
        // dereferencing.
        QVERIFY(ObdFields::value(0) == nullptr);
        QVERIFY(ObdFields::value(68) == nullptr);
        QVERIFY(ObdFields::value(41) == &OBDInfo::v041);
    }

    void takesOnlyTheExactSpellings()
    {
        // V068 is beyond the range, v001 is lowercase, and V1 and V08 have the wrong width. Only
        // three-digit, zero-padded keys with a capital V are read.
        const auto reading = Tool::readOBDInfoFromObj(parse(R"({"o":{
            "V067":"67","V068":"decoy","v001":"decoy","V1":"decoy","V08":"decoy","V008":"1","V009":"0",
            "V041":" 12 ","V045":"2500"}})"));
        QVERIFY(reading);
        // V009 holding "0" still counts as present, so the expected numbers are 8, 9, 41, 45 and
        // 67.
        QCOMPARE(present(*reading), (QList<int>{8, 9, 41, 45, 67}));
        QCOMPARE(reading->v067, QStringLiteral("67"));
        QCOMPARE(reading->v008, QStringLiteral("1"));
        QCOMPARE(reading->v009, QStringLiteral("0"));
        QCOMPARE(reading->v041, QStringLiteral(" 12 "));   // kept whole, untrimmed
        QCOMPARE(reading->v045, QStringLiteral("2500"));
    }

    void memberValues_data()
    {
        QTest::addColumn<QString>("member");   // the JSON text of "V001"
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("value");
        // A null member string means the key is left out entirely (see the object built at 350).
        QTest::newRow("absent") << QString() << false << QString();
        QTest::newRow("null") << QStringLiteral("null") << false << QString();
        QTest::newRow("empty text") << QStringLiteral(R"("")") << false << QString();
        // Text made only of spaces or tabs counts as no value.
        QTest::newRow("two spaces") << QStringLiteral(R"("  ")") << false << QString();
        QTest::newRow("tab") << QStringLiteral(R"("\t")") << false << QString();
        QTest::newRow("line break is not blank") << QStringLiteral(R"("\n")") << true << QStringLiteral("\n");
        QTest::newRow("text") << QStringLiteral(R"("87.5")") << true << QStringLiteral("87.5");
        // Numbers are stored as their text: 1235 gives "1235", 12.5 gives "12.5", and 0 gives "0".
        QTest::newRow("integer number") << QStringLiteral("1235") << true << QStringLiteral("1235");
        QTest::newRow("real number") << QStringLiteral("12.5") << true << QStringLiteral("12.5");
        QTest::newRow("zero") << QStringLiteral("0") << true << QStringLiteral("0");
        // An object or an array under V001 yields no value rather than a text form.
        QTest::newRow("object") << QStringLiteral(R"({"a":1})") << false << QString();
        QTest::newRow("array") << QStringLiteral("[1]") << false << QString();
    }
    void memberValues()
    {
        QFETCH(QString, member);
        QFETCH(bool, hasValue);
        QFETCH(QString, value);
        const QString object = member.isNull() ? QStringLiteral("{}") : QStringLiteral(R"({"V001":%1})").arg(member);
        const auto reading = Tool::readOBDInfoFromObj(QJsonDocument::fromJson(object.toUtf8()).object());
        QVERIFY(reading);
        QCOMPARE(reading->v001.has_value(), hasValue);
        if (hasValue)
            QCOMPARE(*reading->v001, value);
    }

    // The argument itself: the JSON null is no reading; anything else is a reading, empty unless an object.
    void argument_data()
    {
        QTest::addColumn<QJsonValue>("argument");
        QTest::addColumn<bool>("hasReading");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        // An undefined argument, unlike JSON null, still gives a reading, and it is empty.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("empty object") << QJsonValue(QJsonObject()) << true;
        QTest::newRow("text") << QJsonValue(QStringLiteral("V001")) << true;
        QTest::newRow("number") << QJsonValue(7) << true;
        QTest::newRow("array") << parse(R"({"o":[{"V001":"1"}]})") << true;
    }
    void argument()
    {
        QFETCH(QJsonValue, argument);
        QFETCH(bool, hasReading);
        const auto reading = Tool::readOBDInfoFromObj(argument);
        QCOMPARE(reading.has_value(), hasReading);
        if (reading)
            QVERIFY(present(*reading).isEmpty());
    }

    // Whatever a caller takes out of a broken answer and hands on, the reader neither stops nor invents values.
    void malformed_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty") << QString();
        QTest::newRow("null") << QStringLiteral("null");
        QTest::newRow("array") << QStringLiteral("[]");
        QTest::newRow("empty object") << QStringLiteral("{}");
        QTest::newRow("text d") << QStringLiteral(R"({"d":"x"})");
        QTest::newRow("truncated") << QStringLiteral("{\"d\":{\"V001\":\"1\",\"V002");
        QTest::newRow("nesting past the parser's limit") << nested(5000);
        // 300 brackets parse, but d is then an array, so the reading is still empty.
        QTest::newRow("deep but valid") << nested(300);
    }
    void malformed()
    {
        QFETCH(QString, answer);
        // A reading must exist for every input, so ServiceAnswer::d yields something other than
        // JSON null here, because a null argument gives no reading.
        const auto reading = Tool::readOBDInfoFromObj(ServiceAnswer::d(answer));
        QVERIFY(reading);
        QVERIFY(present(*reading).isEmpty());
    }
};

VG_TEST(ObdReadersTest)
#include "ObdReadersTest.moc"
