/*
 * Tests the two JSON readers, Tool::readCarDataFromJson and Tool::readBrandListFromJson, which
 * both take their payload from a top-level "d". The car reader fills a CarData through the
 * VehicleModelFields member table, where each entry pairs a key with a pointer to an optional text
 * field. The tests check that only the exact key spellings are read, that each member fills its
 * own field, and that absent, null or non-text values leave a field empty. The brand reader turns
 * a text "d" into rows of comma-separated fields split on ';'. In both readers only an empty
 * answer gives no result; any other broken answer reads as one without "d".
 */
#include "TestRegistry.h"
#include "VehicleModelReaders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

// The members whose fields hold a value.
QStringList filledMembers(const CarData &car)
{
    QStringList filled;
    // Walks the member table through its pointers to members, so the names come back in table
    // order; sheetNullAndAbsent compares against lists in that order.
    for (const VehicleModelFields::Member &member : VehicleModelFields::members()) {
        if ((car.*member.field).has_value())
            filled.append(member.name);
    }
    return filled;
}

QString nested(int depth)
{
    // Builds an object whose "d" is depth empty arrays nested inside each other; for example,
    // nested(2) gives {"d":[[]]}.
    return QStringLiteral(R"({"d":)") + QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'))
           + QLatin1Char('}');
}

} // namespace

class VehicleModelReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableHoldsEveryMemberOnce()
    {
        // The table's own name list must match the member array one to one.
        const QStringList members = VehicleModelFields::carData().members();
        QCOMPARE(members.size(), int(VehicleModelFields::members().size()));
        QCOMPARE(members.size(), 217);   // 218 fields, t000 has no member
        // Putting the names into a set and getting the same count of 217 proves that no name
        // appears twice.
        QCOMPARE(QSet<QString>(members.begin(), members.end()).size(), 217);
        // Each of these spellings must be accepted: unpadded S1 to S9, two-digit A01 to A70,
        // three-digit T001 to T110, and the K keys with a letter suffix.
        for (const char *member : {"BrandId", "LowBrandId", "CarSeriesId", "S1", "S9", "A01", "A70", "T001", "T110",
                                   "KYouHao", "K01A", "K04B", "K06A", "K09B"})
            QVERIFY2(members.contains(QLatin1String(member)), member);
        // Each of these near misses must be rejected: a changed case, padding where there is none
        // or none where there is some, one past either end of a range, and K05A and K05B, which
        // fall in a gap of the K series.
        for (const char *member : {"BrandID", "S01", "S10", "A1", "A71", "T000", "T111", "K05A", "K05B", "kYouHao"})
            QVERIFY2(!members.contains(QLatin1String(member)), member);
    }

    void takesTheRealSpellings()
    {
        // Every real key sits beside a decoy whose spelling is one of the rejected near misses, so
        // a reader that matched loosely would leave a decoy value in some field.
        const auto car = Tool::readCarDataFromJson(QStringLiteral(R"({"d":{
            "BrandName":"Roadster","brandName":"decoy","BrandId":"b7","BrandID":"decoy","BrandLogo":"r.png",
            "LowBrandName":"Low","LowBrandId":"l1","CarSeriesName":"S","CarSeriesId":"s3","CarSeriesID":"decoy",
            "Year":2014,"CarTypeName":"1.6T","Price":"12.5","Pic":"p.jpg",
            "S1":"  ","S10":"decoy","A01":"a","A1":"decoy","A70":"z","A71":"decoy","T000":"decoy","T001":"t1",
            "T110":"t110","T111":"decoy","KYouHao":"95","K01A":"ka","K09B":"kb","K05A":"decoy"}})"));
        QVERIFY(car);
        QCOMPARE(car->brandName, QStringLiteral("Roadster"));
        QCOMPARE(car->brandID, QStringLiteral("b7"));
        QCOMPARE(car->brandLogo, QStringLiteral("r.png"));
        QCOMPARE(car->lowBrandName, QStringLiteral("Low"));
        QCOMPARE(car->lowBrandID, QStringLiteral("l1"));
        QCOMPARE(car->carSeriesName, QStringLiteral("S"));
        QCOMPARE(car->carSeriesID, QStringLiteral("s3"));
        QCOMPARE(car->year, QStringLiteral("2014"));   // a number is kept as its decimal text
        QCOMPARE(car->carTypeName, QStringLiteral("1.6T"));
        QCOMPARE(car->price, QStringLiteral("12.5"));
        QCOMPARE(car->pic, QStringLiteral("p.jpg"));
        QCOMPARE(car->s1, QStringLiteral("  "));       // no blank test
        QCOMPARE(car->a01, QStringLiteral("a"));
        QCOMPARE(car->a70, QStringLiteral("z"));
        QCOMPARE(car->t001, QStringLiteral("t1"));
        QCOMPARE(car->t110, QStringLiteral("t110"));
        QCOMPARE(car->kYouHao, QStringLiteral("95"));
        QCOMPARE(car->k01A, QStringLiteral("ka"));
        QCOMPARE(car->k09B, QStringLiteral("kb"));
        // The CarData field t000 has no table member, so the "T000" decoy cannot reach it.
        QVERIFY(!car->t000);
        // The 19 filled fields are exactly the ones compared above.
        QCOMPARE(filledMembers(*car).size(), 19);   // nothing else, no decoy
    }

    void eachMemberFillsItsOwnField()
    {
        // A sheet with every member set to its own name: each field must hold the member it is named after.
        QJsonObject d;
        const QStringList members = VehicleModelFields::carData().members();
        for (const QString &member : members)
            d.insert(member, member);
        const auto car = Tool::readCarDataFromJson(
            QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("d"), d}}).toJson()));
        QVERIFY(car);
        // A few spot checks come before the loop, so a failure names the exact field.
        QCOMPARE(car->s9, QStringLiteral("S9"));
        QCOMPARE(car->a19, QStringLiteral("A19"));
        QCOMPARE(car->t055, QStringLiteral("T055"));
        QCOMPARE(car->k04B, QStringLiteral("K04B"));
        QCOMPARE(car->k06A, QStringLiteral("K06A"));
        QVERIFY(!car->t000);
        // Two members sharing a field would leave one of them holding the other's name.
        for (const VehicleModelFields::Member &member : VehicleModelFields::members())
            QCOMPARE(*(*car.*member.field), member.name);
    }

    // Only the blank answer gives no sheet at all. Any parsed answer gives a sheet, and a member
    // counts as filled only when its value is text, even empty text; null and an object both leave
    // it empty.
    void sheetNullAndAbsent_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasSheet");
        QTest::addColumn<QStringList>("filled");
        const QStringList none;
        const QStringList brand{QStringLiteral("BrandName")};
        QTest::newRow("blank answer") << QString() << false << none;
        QTest::newRow("d absent") << QStringLiteral(R"({"x":1})") << true << none;
        QTest::newRow("d null") << QStringLiteral(R"({"d":null})") << true << none;
        QTest::newRow("member absent") << QStringLiteral(R"({"d":{}})") << true << none;
        QTest::newRow("member null") << QStringLiteral(R"({"d":{"BrandName":null}})") << true << none;
        QTest::newRow("member empty text") << QStringLiteral(R"({"d":{"BrandName":""}})") << true << brand;
        QTest::newRow("member object") << QStringLiteral(R"({"d":{"BrandName":{"a":1}}})") << true << none;
        QTest::newRow("only BrandName") << QStringLiteral(R"({"d":{"BrandName":"B"}})") << true << brand;
    }
    void sheetNullAndAbsent()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasSheet);
        QFETCH(QStringList, filled);
        const auto car = Tool::readCarDataFromJson(answer);
        // hasSheet stands for the optional's presence, and the filled list is checked only when a
        // sheet came back.
        QCOMPARE(car.has_value(), hasSheet);
        if (car)
            QCOMPARE(filledMembers(*car), filled);
    }

    // Parts between ';' become rows, and each row splits on ',' into fields. Empty parts,
    // including the trailing one after "Beta;" and the one between ";;", are dropped. Empty fields
    // inside a row are kept: "m2,Coupe,,x" gives four fields. A blank but non-empty part such as "
    // " stays a row. A "d" that is a number or a list gives an empty list.
    void brandList_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QList<QStringList>>("rows");
        // Turns UTF-8 literals into one expected row.
        const auto row = [](std::initializer_list<const char *> texts) {
            QStringList list;
            for (const char *t : texts)
                list.append(QString::fromUtf8(t));
            return list;
        };
        QTest::newRow("blank answer") << QString() << false << QList<QStringList>();
        QTest::newRow("d absent") << QStringLiteral("{}") << true << QList<QStringList>();
        QTest::newRow("d null") << QStringLiteral(R"({"d":null})") << true << QList<QStringList>();
        QTest::newRow("d empty") << QStringLiteral(R"({"d":""})") << true << QList<QStringList>();
        QTest::newRow("brands") << QStringLiteral(R"({"d":"Alpha;Beta;"})") << true
                                << QList<QStringList>{row({"Alpha"}), row({"Beta"})};
        QTest::newRow("models") << QStringLiteral(R"({"d":"m1,Sedan 1.6;;m2,Coupe,,x"})") << true
                                << QList<QStringList>{row({"m1", "Sedan 1.6"}), row({"m2", "Coupe", "", "x"})};
        QTest::newRow("blank part is a row") << QStringLiteral(R"({"d":"  ;a"})") << true
                                             << QList<QStringList>{row({"  "}), row({"a"})};
        QTest::newRow("d number") << QStringLiteral(R"({"d":12})") << true << QList<QStringList>();
        QTest::newRow("d list") << QStringLiteral(R"({"d":["a;b"]})") << true << QList<QStringList>();
    }
    void brandList()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasList);
        QFETCH(QList<QStringList>, rows);
        const auto list = Tool::readBrandListFromJson(answer);
        QCOMPARE(list.has_value(), hasList);
        if (list)
            QCOMPARE(*list, rows);
    }

    // Only an empty text gives nothing; every other broken answer reads like one without "d".
    void malformed_data()
    {
        // A brandRows of -1 means neither reader may answer. Any other value means both answer and
        // the brand list has that many rows.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("brandRows");
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("null") << QStringLiteral("null") << 0;
        QTest::newRow("array") << QStringLiteral("[]") << 0;
        QTest::newRow("empty object") << QStringLiteral("{}") << 0;
        // A text "d" is not an object, so the car sheet stays empty while the brand reader gets
        // the single row "x".
        QTest::newRow("text d") << QStringLiteral(R"({"d":"x"})") << 1;
        // Cut-off JSON counts as an answer without "d", not as a failure.
        QTest::newRow("truncated") << QStringLiteral("{\"d\":{\"BrandName\":\"B\",\"S1") << 0;
        // Five thousand levels are expected to exceed the JSON parser's depth limit. Three hundred
        // levels parse, but their "d" is an array, so neither reader finds anything.
        QTest::newRow("nesting past the parser's limit") << nested(5000) << 0;
        QTest::newRow("deep but valid") << nested(300) << 0;
    }
    void malformed()
    {
        QFETCH(QString, answer);
        QFETCH(int, brandRows);
        const auto car = Tool::readCarDataFromJson(answer);
        const auto list = Tool::readBrandListFromJson(answer);
        // The same sign test gives the expected presence for both readers.
        QCOMPARE(car.has_value(), brandRows >= 0);
        QCOMPARE(list.has_value(), brandRows >= 0);
        if (car)
            QVERIFY(filledMembers(*car).isEmpty());
        if (list)
            QCOMPARE(list->size(), brandRows);
    }
};

VG_TEST(VehicleModelReadersTest)
#include "VehicleModelReadersTest.moc"
