/*
 * Tests the loose value readers in `ValueKinds` and the two parsers for "/Date(…)/" text.
 * `integer` and `real` accept numbers, booleans and text that starts with a number, and give 0 for
 * anything else. `getDateFromStringSince1970` always reads the number as milliseconds and gives a
 * UTC time. `Helper::getDateString` takes what lies between the brackets and decides from its
 * length whether it holds seconds or milliseconds.
 */
#include "ServiceDates.h"
#include "TestRegistry.h"
#include "ValueKinds.h"

#include <QJsonObject>
#include <QTest>

class ValueKindsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void integer_data()
    {
        QTest::addColumn<QJsonValue>("in");
        QTest::addColumn<int>("out");
        // Reals are cut toward zero, text is read up to the first character that cannot continue a
        // whole number, and a value past the int range is clamped to the int maximum.
        QTest::newRow("real truncates") << QJsonValue(87.9) << 87;
        QTest::newRow("negative real truncates toward zero") << QJsonValue(-87.9) << -87;
        QTest::newRow("true is 1") << QJsonValue(true) << 1;
        QTest::newRow("false is 0") << QJsonValue(false) << 0;
        QTest::newRow("text with leading number") << QJsonValue(QStringLiteral(" 12abc")) << 12;
        QTest::newRow("text with tab and sign") << QJsonValue(QStringLiteral("\t-7")) << -7;
        QTest::newRow("text real stops at the point") << QJsonValue(QStringLiteral("12.9")) << 12;
        // The word "true" as text has no leading number, so it reads as 0 even though the boolean
        // true reads as 1.
        QTest::newRow("text true") << QJsonValue(QStringLiteral("true")) << 0;
        QTest::newRow("text without number") << QJsonValue(QStringLiteral("abc")) << 0;
        QTest::newRow("too large saturates") << QJsonValue(1e12) << std::numeric_limits<int>::max();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << 0;
    }
    void integer()
    {
        QFETCH(QJsonValue, in);
        QFETCH(int, out);
        QCOMPARE(ValueKinds::integer(in), out);
    }

    void real_data()
    {
        QTest::addColumn<QJsonValue>("in");
        QTest::addColumn<double>("out");
        QTest::newRow("number") << QJsonValue(22.5) << 22.5;
        // Leading blanks are skipped and the trailing letter is ignored, so " 113.25E" reads as
        // 113.25.
        QTest::newRow("text") << QJsonValue(QStringLiteral(" 113.25E")) << 113.25;
        QTest::newRow("text exponent") << QJsonValue(QStringLiteral("1e3")) << 1000.0;
        QTest::newRow("true") << QJsonValue(true) << 1.0;
        QTest::newRow("garbage") << QJsonValue(QStringLiteral("-")) << 0.0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0.0;
    }
    void real()
    {
        QFETCH(QJsonValue, in);
        QFETCH(double, out);
        QCOMPARE(ValueKinds::real(in), out);
    }

    void booleanAndText()
    {
        // Each result equals `integer()` of the same value being nonzero: 0.5 becomes 0, "2"
        // becomes 2, and the text "true" becomes 0.
        QVERIFY(ValueKinds::boolean(QJsonValue(0.5)) == false);
        QVERIFY(ValueKinds::boolean(QJsonValue(QStringLiteral("2"))));
        QVERIFY(!ValueKinds::boolean(QJsonValue(QStringLiteral("true"))));
        // An absent value and a null both come back as JSON null, while a number is kept as it is.
        QVERIFY(ValueKinds::textNumber(QJsonValue::Undefined).isNull());
        QVERIFY(!ValueKinds::hasValue(ValueKinds::textNumber(QJsonValue::Null)));
        QCOMPARE(ValueKinds::textNumber(QJsonValue(5)), QJsonValue(5));
        // Whole numbers are shown without a fraction.
        QCOMPARE(ValueKinds::display(QJsonValue(87.9)), QStringLiteral("87.9"));
        QCOMPARE(ValueKinds::display(QJsonValue(12)), QStringLiteral("12"));
    }

    void dateSince1970_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("13 digits") << QStringLiteral("/Date(1389189000000)/") << true << qint64(1389189000);
        // The "+0800" offset does not change the result.
        QTest::newRow("13 digits with offset") << QStringLiteral("/Date(1389189000000+0800)/") << true << qint64(1389189000);
        // The number is always taken as milliseconds, so 1389189000 becomes 1389189 seconds.
        QTest::newRow("10 digits still milliseconds") << QStringLiteral("/Date(1389189000)/") << true << qint64(1389189);
        QTest::newRow("before 1970") << QStringLiteral("/Date(-86400000)/") << true << qint64(-86400);
        QTest::newRow("beyond 32 bits") << QStringLiteral("/Date(4102444800000)/") << true << qint64(4102444800);
        // With seven or more characters a time is always given, at 0 when no number can be read.
        // Shorter text gives none.
        QTest::newRow("no number") << QStringLiteral("/Date(abc)/") << true << qint64(0);
        QTest::newRow("seven characters") << QStringLiteral("/Date()") << true << qint64(0);
        QTest::newRow("six characters") << QStringLiteral("/Date(") << false << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0);
    }
    void dateSince1970()
    {
        QFETCH(QString, in);
        QFETCH(bool, present);
        QFETCH(qint64, seconds);
        const auto date = Tool::getDateFromStringSince1970(in);
        QCOMPARE(bool(date), present);
        if (!present)
            return;
        QCOMPARE(date->toSecsSinceEpoch(), seconds);
        QCOMPARE(date->timeSpec(), Qt::UTC);
    }

    void dateString_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("seconds");
        // What lies between the brackets is 10 characters, so it is taken as seconds. The 13
        // characters of the next row are taken as milliseconds.
        QTest::newRow("10 digits are seconds") << QStringLiteral("/Date(1389189000)/") << true << qint64(1389189000);
        QTest::newRow("13 digits are milliseconds") << QStringLiteral("/Date(1389189000000)/") << true << qint64(1389189000);
        // Between the brackets is "138918900+0800", which has 14 characters. It is therefore taken
        // as milliseconds: 138918900 / 1000 gives 138918.
        QTest::newRow("offset counts towards the length") << QStringLiteral("/Date(138918900+0800)/") << true << qint64(138918);
        QTest::newRow("negative seconds") << QStringLiteral("/Date(-3600)/") << true << qint64(-3600);
        // Brackets holding text that is not a number still give a time, at 0.
        QTest::newRow("not a number") << QStringLiteral("(abc)") << true << qint64(0);
        // Empty brackets, missing brackets or brackets in the wrong order give no time.
        QTest::newRow("empty between") << QStringLiteral("/Date()/") << false << qint64(0);
        QTest::newRow("no parentheses") << QStringLiteral("1389189000") << false << qint64(0);
        QTest::newRow("closing before opening") << QStringLiteral(")1389189000(") << false << qint64(0);
        QTest::newRow("short text") << QStringLiteral("(1)") << true << qint64(1);
        QTest::newRow("empty") << QString() << false << qint64(0);
    }
    void dateString()
    {
        QFETCH(QString, in);
        QFETCH(bool, present);
        QFETCH(qint64, seconds);
        const auto date = Helper::getDateString(in);
        QCOMPARE(bool(date), present);
        if (present)
            QCOMPARE(date->toSecsSinceEpoch(), seconds);
    }
};

VG_TEST(ValueKindsTest)
#include "ValueKindsTest.moc"
