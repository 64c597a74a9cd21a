/*
 * Tests the readers for paged speed-camera answers and the search options sent with them.
 * `Tool::readEDogDataFromJson` turns an answer of the form {"d":{"total":…,"rows":[…]}} into an
 * optional page, and each case checks which member spellings it reads and what null, absent,
 * wrongly typed or over-deep input gives. The last test checks that `EDogDataSearchOpt::init`
 * reads the stored login name at the moment the option is made. It changes that setting and puts
 * it back when the test ends.
 */
#include "HelperSettings.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SpeedCameraReaders.h"
#include "TestRegistry.h"

#include <QScopeGuard>
#include <QTest>

namespace {

// Builds a page whose single row is `depth` nested empty arrays. For example, nested(2) gives
// {"d":{"total":1,"rows":[[[]]]}}. The row is a list, not an object, so if the page parses it
// reads as one empty point.
QString nested(int depth)
{
    return QStringLiteral(R"({"d":{"total":1,"rows":[)") + QString(depth, QLatin1Char('['))
           + QString(depth, QLatin1Char(']')) + QStringLiteral("]}}");
}

// True when every field still holds what a point read from {} holds: JSON nulls for the value
// fields, zeros for the numbers and an empty `createTime`.
bool isEmptyPoint(const EDogData &p)
{
    return p.typeName.isNull() && p.name.isNull() && p.dogID.isNull() && p.lat == 0.0 && p.lng == 0.0
           && p.angle == 0.0 && p.type == 0 && p.speed == 0.0 && p.loginName.isNull() && !p.createTime;
}

} // namespace

class SpeedCameraReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each member appears with the exact spelling the reader takes and with other spellings set to
    // "decoy" or to other numbers. The expected values show that only the exact-case names are
    // read.
    void pageTakesTheRealSpellings()
    {
        const auto page = Tool::readEDogDataFromJson(QStringLiteral(R"({"d":{"total":31,"rows":[
            {"_id":"5f1a","_Id":"decoy","ID":"decoy","TypeName":"Fixed","Typename":"decoy","Name":"Gate 3",
             "name":"decoy","Lat":22.54321,"lat":1,"Lng":"114.05432","Angle":90.5,"Type":2.9,"type":9,
             "Speed":60,"speed":1,"LoginName":"decoy","CreateTime":"/Date(1389189000000)/"},
            {"_id":12345}]}})"));
        QVERIFY(page);
        QCOMPARE(page->total, 31);
        QCOMPARE(page->rows.size(), 2);
        const EDogData &point = page->rows.at(0);
        QCOMPARE(point.dogID, QJsonValue(QStringLiteral("5f1a")));
        QCOMPARE(point.typeName, QJsonValue(QStringLiteral("Fixed")));
        QCOMPARE(point.name, QJsonValue(QStringLiteral("Gate 3")));
        QCOMPARE(point.lat, 22.54321);
        QCOMPARE(point.lng, 114.05432);   // a text with a number reads as that number
        QCOMPARE(point.angle, 90.5);
        // Type comes as 2.9 and reads as 2, so the fraction is cut off, not rounded.
        QCOMPARE(point.type, 2);
        QCOMPARE(point.speed, 60.0);
        QVERIFY(point.loginName.isNull());   // never filled by the reader
        // CreateTime is present in the row, but it still leaves the field empty.
        QVERIFY(!point.createTime);
        // The second row has only "_id", so every other field of that point keeps its empty value.
        QCOMPARE(page->rows.at(1).dogID, QJsonValue(12345));   // kept as the number it came as
    }

    // `emptyRows` counts rows equal to a point read from {}. Rows that are null, text or all-null
    // objects all fall into that count.
    void nullAndAbsent_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasPage");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("emptyRows");   // rows equal to a point read from {}
        QTest::newRow("blank answer") << QString() << false << 0 << 0;
        // The key is "D", not "d", so there is no page even though the content is well formed.
        QTest::newRow("d absent") << QStringLiteral(R"({"D":{"total":1,"rows":[{}]}})") << false << 0 << 0;
        QTest::newRow("d null") << QStringLiteral(R"({"d":null})") << false << 0 << 0;
        // A "d" object with nothing in it still gives a page, with total 0 and no rows.
        QTest::newRow("total and rows absent") << QStringLiteral(R"({"d":{}})") << true << 0 << 0;
        QTest::newRow("total 0, rows empty") << QStringLiteral(R"({"d":{"total":0,"rows":[]}})") << true << 0 << 0;
        // With "rows" null the page keeps total 4 but has no rows.
        QTest::newRow("rows null") << QStringLiteral(R"({"d":{"total":4,"rows":null}})") << true << 4 << 0;
        // Every member present but null reads as an empty point, and the null total reads as 0.
        QTest::newRow("members null")
            << QStringLiteral(R"({"d":{"total":null,"rows":[{"_id":null,"TypeName":null,"Name":null,"Lat":null,)"
                              R"("Lng":null,"Angle":null,"Type":null,"Speed":null}]}})")
            << true << 0 << 1;
        QTest::newRow("members absent") << QStringLiteral(R"({"d":{"total":1,"rows":[{}]}})") << true << 1 << 1;
        // The null and the text in the list each become an empty point in their own place. The
        // third row has an _id, so it does not count as empty, which gives 2.
        QTest::newRow("null and text rows keep their place")
            << QStringLiteral(R"({"d":{"total":3,"rows":[null,"x",{"_id":"a"}]}})") << true << 3 << 2;
    }
    void nullAndAbsent()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasPage);
        QFETCH(int, total);
        QFETCH(int, emptyRows);
        const auto page = Tool::readEDogDataFromJson(answer);
        QCOMPARE(page.has_value(), hasPage);
        if (!page)
            return;
        QCOMPARE(page->total, total);
        QCOMPARE(int(std::count_if(page->rows.cbegin(), page->rows.cend(), isEmptyPoint)), emptyRows);
    }

    // `rows` is -1 where no page is expected. Any text that is not a JSON object with an object
    // "d" gives no page.
    void malformed_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("rows");   // -1: no page
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("null") << QStringLiteral("null") << -1;
        QTest::newRow("array") << QStringLiteral("[]") << -1;
        QTest::newRow("empty object") << QStringLiteral("{}") << -1;
        QTest::newRow("text d") << QStringLiteral(R"({"d":"x"})") << -1;
        QTest::newRow("array d") << QStringLiteral(R"({"d":[{"_id":"a"}]})") << -1;
        QTest::newRow("truncated") << QStringLiteral("{\"d\":{\"total\":1,\"rows\":[{\"_id\":\"a") << -1;
        // 5000 levels of nesting must make the parse fail and give no page. 300 levels must still
        // parse into one empty row.
        QTest::newRow("nesting past the parser's limit") << nested(5000) << -1;
        QTest::newRow("deep but valid row") << nested(300) << 1;
    }
    void malformed()
    {
        QFETCH(QString, answer);
        QFETCH(int, rows);
        const auto page = Tool::readEDogDataFromJson(answer);
        QCOMPARE(page.has_value(), rows >= 0);
        if (page) {
            QCOMPARE(page->rows.size(), rows);
            // Any rows that a malformed-looking answer does produce must all be empty points.
            QVERIFY(std::all_of(page->rows.cbegin(), page->rows.cend(), isEmptyPoint));
        }
    }

    // The login name is read when the option is made, not when it is turned into JSON.
    void queryTakesLoginNameWhenMade()
    {
        const std::optional<QString> before = Helper::readSettingsByKey(SettingsKeys::kLoginName);
        // The guard puts back the login name that was stored before the test, or removes the key
        // if none was stored. This way the test leaves the settings as it found them, even when a
        // check fails.
        const auto restore = qScopeGuard([&before] {
            if (before)
                Helper::saveSettingValue(*before, SettingsKeys::kLoginName);
            else
                SettingsStore::instance().remove(SettingsKeys::kLoginName);
        });
        QVERIFY(SettingsStore::instance().remove(SettingsKeys::kLoginName));
        // With no login name stored, "Loginname" is still written, as an empty string.
        QCOMPARE(EDogDataSearchOpt::init().toJson().value(QLatin1String("Loginname")), QJsonValue(QString()));

        QVERIFY(Helper::saveSettingValue(QString(), SettingsKeys::kLoginName));
        const EDogDataSearchOpt blank = EDogDataSearchOpt::init();
        QVERIFY(Helper::saveSettingValue(QStringLiteral("dealer"), SettingsKeys::kLoginName));
        const EDogDataSearchOpt dealer = EDogDataSearchOpt::init();
        // Changing the setting after both options exist must not change either of them.
        QVERIFY(Helper::saveSettingValue(QStringLiteral("other"), SettingsKeys::kLoginName));

        // Besides the login name, a fresh option holds an empty name, page 1 of size 10, and all
        // four bounds at 0.
        const QJsonObject expected{{QStringLiteral("Loginname"), QString()}, {QStringLiteral("Name"), QString()},
                                   {QStringLiteral("PageIndex"), 1},         {QStringLiteral("PageSize"), 10},
                                   {QStringLiteral("MaxLat"), 0.0},          {QStringLiteral("MaxLng"), 0.0},
                                   {QStringLiteral("MinLat"), 0.0},          {QStringLiteral("MinLng"), 0.0}};
        QCOMPARE(blank.toJson(), expected);
        QJsonObject withName = expected;
        withName.insert(QStringLiteral("Loginname"), QStringLiteral("dealer"));
        QCOMPARE(dealer.toJson(), withName);   // made before the change, so it keeps "dealer"
    }
};

VG_TEST(SpeedCameraReadersTest)
#include "SpeedCameraReadersTest.moc"
