/*
 * Tests Tool::readMobileCartHistoryFromJson, which turns a {"d":{"total":…,"rows":[…]}} answer
 * into a page of MobileCartHistore bills. It also tests the defaults of
 * MobileCartHistoreSearchOpt. The cases show the reader taking members by their exact spelling
 * over decoys, keeping value kinds as sent, and treating null and absent alike. Input without an
 * object "d" gives no page, and nesting past the JSON parser's limit does too.
 */
#include "SimHistoryReaders.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// One row, itself nested depth deep; depth 2 gives {"d":{"total":1,"rows":[[[]]]}}.
QString deeplyNested(int depth)
{
    return QStringLiteral(R"({"d":{"total":1,"rows":[)") + QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'))
           + QStringLiteral("]}}");
}

} // namespace

class SimHistoryReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshQuery()
    {
        // The defaults are page 1 with 10 rows and must equal a default-built query.
        const auto query = MobileCartHistoreSearchOpt::init();
        QCOMPARE(query.pageIndex, 1);
        QCOMPARE(query.pageSize, 10);
        QCOMPARE(query.repID, QJsonValue(QString()));   // an empty text, not without value
        QVERIFY(query.phoneNum.isNull());
        QVERIFY(query == MobileCartHistoreSearchOpt());
    }

    void billTakesTheRealSpellings()
    {
        // Each member appears beside a decoy in other capitals; only "_id", "ReportId", "C_time",
        // "F_bill", "F_Monthlyrent" and the other exact spellings may be read.
        const QString answer = QStringLiteral(R"({"d":{"total":31,"rows":[{
            "_id":"bill-1","_Id":"decoy","ReportId":"rep-7","ReportID":"decoy",
            "C_time":"/Date(1389189000000)/","C_Time":"decoy","C_PhoneNum":"1064800000001","C_State":"normal",
            "C_ProductName":"Data 30M","C_OpenTime":"/Date(1389189000000+0800)/",
            "F_bill":12.5,"F_Bill":-1,"F_Monthlyrent":20,"F_MonthLyrent":99,"F_Sound":"0.3","F_SMS":1,
            "F_GPRS":2,"F_OverGPRS":0,"F_Arrearage":0.5,"F_Balance":37.25,"UpdateTime":"/Date(1700000000)/"}]}})");
        const auto page = Tool::readMobileCartHistoryFromJson(answer);
        QVERIFY(page);
        QCOMPARE(page->total, 31);
        QCOMPARE(page->rows.size(), 1);
        const MobileCartHistore &bill = page->rows.first();
        QCOMPARE(bill.guid, QJsonValue(QStringLiteral("bill-1")));
        QCOMPARE(bill.reportID, QJsonValue(QStringLiteral("rep-7")));
        // C_time stays its /Date(…)/ text, while C_OpenTime and UpdateTime are read as dates.
        QCOMPARE(bill.cTime, QJsonValue(QStringLiteral("/Date(1389189000000)/")));   // never a date
        QCOMPARE(bill.cPhoneNum, QJsonValue(QStringLiteral("1064800000001")));
        QCOMPARE(bill.cState, QJsonValue(QStringLiteral("normal")));
        QCOMPARE(bill.cProductName, QJsonValue(QStringLiteral("Data 30M")));
        QCOMPARE(bill.fBill, QJsonValue(12.5));
        QCOMPARE(bill.fMonthLyrent, QJsonValue(20));
        // F_Sound came as the text "0.3" and stays text.
        QCOMPARE(bill.fSound, QJsonValue(QStringLiteral("0.3")));   // kinds carried as they came
        QCOMPARE(bill.fSMS, QJsonValue(1));
        QCOMPARE(bill.fGPRS, QJsonValue(2));
        QCOMPARE(bill.fOverGPRS, QJsonValue(0));
        QCOMPARE(bill.fArrearage, QJsonValue(0.5));
        QCOMPARE(bill.fBalance, QJsonValue(37.25));
        // Both dates decide their unit by the length between the parentheses (an offset counts).
        QCOMPARE(bill.cOpenTime->toSecsSinceEpoch(), 1389189000);
        // 1700000000 has ten digits and is read as seconds; 1389189000000+0800 is read as
        // milliseconds, and the offset does not shift the result.
        QCOMPARE(bill.updateTime->toSecsSinceEpoch(), 1700000000);
    }

    // A missing or null "d" gives no page; a null or missing total counts as 0, and null or
    // missing rows give an empty list.
    void nullAndAbsent_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasPage");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("rows");
        QTest::newRow("d null") << QStringLiteral(R"({"d":null})") << false << 0 << 0;
        QTest::newRow("d absent") << QStringLiteral(R"({"x":{}})") << false << 0 << 0;
        QTest::newRow("rows null") << QStringLiteral(R"({"d":{"total":4,"rows":null}})") << true << 4 << 0;
        QTest::newRow("rows absent") << QStringLiteral(R"({"d":{"total":4}})") << true << 4 << 0;
        QTest::newRow("total null") << QStringLiteral(R"({"d":{"total":null,"rows":[{}]}})") << true << 0 << 1;
        QTest::newRow("total absent, empty rows") << QStringLiteral(R"({"d":{"rows":[]}})") << true << 0 << 0;
        // A null row still counts as a row, read as an empty bill.
        QTest::newRow("row null") << QStringLiteral(R"({"d":{"total":2,"rows":[null,{}]}})") << true << 2 << 2;
        QTest::newRow("members null") << QStringLiteral(R"({"d":{"total":1,"rows":[{"_id":null,"C_time":null,
            "C_OpenTime":null,"F_Balance":null,"UpdateTime":null}]}})") << true << 1 << 1;
    }
    void nullAndAbsent()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasPage);
        QFETCH(int, total);
        QFETCH(int, rows);
        const auto page = Tool::readMobileCartHistoryFromJson(answer);
        QCOMPARE(bool(page), hasPage);
        if (!page)
            return;
        QCOMPARE(page->total, total);
        QCOMPARE(page->rows.size(), rows);
        // Every bill in these cases is empty, whether its members were null or never sent.
        for (const MobileCartHistore &bill : page->rows)
            QVERIFY(bill == MobileCartHistore());   // null and absent members are both without value
    }

    // A page needs "d" to be an object; rows that are not a list leave the page with no rows.
    void malformed_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasPage");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("null") << QStringLiteral("null") << false << 0;
        QTest::newRow("array") << QStringLiteral("[]") << false << 0;
        QTest::newRow("empty object") << QStringLiteral("{}") << false << 0;
        QTest::newRow("d text") << QStringLiteral(R"({"d":"x"})") << false << 0;
        QTest::newRow("d array") << QStringLiteral(R"({"d":[{"total":1}]})") << false << 0;
        QTest::newRow("truncated") << QStringLiteral(R"({"d":{"total":1,"rows":[{"_id":"a")") << false << 0;
        QTest::newRow("html") << QStringLiteral("<html><body>error</body></html>") << false << 0;
        QTest::newRow("rows text") << QStringLiteral(R"({"d":{"total":1,"rows":"x"}})") << true << 0;
        // 5000 levels are past what the JSON parser accepts, so the answer is unreadable and gives
        // no page.
        QTest::newRow("nesting past the parser's limit") << deeplyNested(5000) << false << 0;
        // At 200 levels the answer parses, and a row that is a list still counts as one row.
        QTest::newRow("nested row") << deeplyNested(200) << true << 1;
    }
    void malformed()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasPage);
        QFETCH(int, rows);
        const auto page = Tool::readMobileCartHistoryFromJson(answer);
        QCOMPARE(bool(page), hasPage);
        if (page)
            QCOMPARE(page->rows.size(), rows);
    }
};

VG_TEST(SimHistoryReadersTest)
#include "SimHistoryReadersTest.moc"
