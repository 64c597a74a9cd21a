/*
 * Checks the device-list and location readers against answers that put each real member beside a
 * near spelling, against values of unexpected kinds, and against odd page shapes. Each fixture
 * holds the real key and a "decoy" key together, so a reader that took the wrong key would show
 * "decoy" in a comparison. The tests pin the conversions: many row members keep the JSON value
 * exactly as it came, Electricity and Signal become integers, and DeviceState becomes a text. Rows
 * that are not objects still count, and each reads as a default row.
 */
#include "DeviceListReaders.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Builds a JSON string, so a comparison with a QJsonValue member checks the kind as well as the
// content: text("7") is not equal to QJsonValue(7).
QJsonValue text(const char *value)
{
    return QJsonValue(QString::fromUtf8(value));
}

} // namespace

class DeviceListReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each member beside a near spelling that must not be read.
    void rowTakesTheRealSpellings()
    {
        // Three rows. The first has every member plus decoys, the second has only the decoy name
        // spelling, and the third has only a serial. For rows, the reader takes "DeviecName" and
        // "LastAcitivtyTime", which is why those keys carry the real values here.
        const QString answer = QStringLiteral(R"({"d":{"total":25,"rows":[{
            "DeviceIcon":"car.png","Serialnumber":"358899051234567","SerialNumber":"decoy",
            "DeviecName":"Truck 7","DeviceName":"decoy","Address":"Road 1","GpsTime":"/Date(1389189000000)/",
            "LastAcitivtyTime":"/Date(1389189600000)/","LastActivityTime":"decoy","OutTime":"2030-01-01",
            "Lat":22.54321,"Lng":"114.05432","OffsetLat":22.54621,"OffsetLng":114.05932,"Speed":60.5,"Course":180,
            "AlarmStr":"SOS","DeviceState":"3","Electricity":87.9,"Signal":"4 bars","DeviceTypeID":"7",
            "TelPhoneNum":13800000000,"DeviceOnLineState":1,"DeviceOnlineState":"decoy"},
            {"Serialnumber":"2","DeviceName":"only the decoy"},
            {"Serialnumber":"3"}]}})");
        const auto page = Tool::readDeviceListFromJson(answer);
        QVERIFY(page);
        // total comes from the page member and is independent of how many rows arrive: 25 against
        // 3 here.
        QCOMPARE(page->total, 25);
        QCOMPARE(page->rows.size(), 3);
        const MobileDeviceAndLocation &row = page->rows.at(0);
        QCOMPARE(row.DeviceIcon, text("car.png"));
        QCOMPARE(row.Serialnumber, text("358899051234567"));
        QCOMPARE(row.DeviceName, text("Truck 7"));
        QCOMPARE(row.Address, text("Road 1"));
        QCOMPARE(row.GpsTime, text("/Date(1389189000000)/"));   // texts as received, not dates
        QCOMPARE(row.LastAcitivtyTime, text("/Date(1389189600000)/"));
        QCOMPARE(row.OutTime, text("2030-01-01"));
        QCOMPARE(row.Lat, QJsonValue(22.54321));
        QCOMPARE(row.Lng, text("114.05432"));                   // numbers keep the kind they came in
        QCOMPARE(row.OffsetLat, QJsonValue(22.54621));
        QCOMPARE(row.OffsetLng, QJsonValue(114.05932));
        QCOMPARE(row.Speed, QJsonValue(60.5));
        QCOMPARE(row.Course, QJsonValue(180));
        QCOMPARE(row.AlarmStr, text("SOS"));
        QCOMPARE(row.deviceState, text("3"));
        // 87.9 becomes 87, so the fraction is dropped rather than rounded.
        QCOMPARE(row.Electricity, 87);
        // "4 bars" gives 4, so a number at the start of a text is taken.
        QCOMPARE(row.Signal, 4);
        QCOMPARE(row.deviceTypeID, text("7"));
        // The phone number stays a number and is compared against a double; it is not turned into
        // text.
        QCOMPARE(row.telPhoneNum, QJsonValue(13800000000.0));
        QCOMPARE(row.deviceOnlineState, QJsonValue(1));

        // Only the decoy spelling is present in this row, so its name stays null.
        QVERIFY(page->rows.at(1).DeviceName.isNull());
        QCOMPARE(page->rows.at(2).Serialnumber, text("3"));
    }

    void rowConversions_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QJsonValue>("alarmStr");
        QTest::addColumn<QJsonValue>("telPhoneNum");
        QTest::addColumn<QString>("deviceState");
        QTest::addColumn<int>("electricity");
        // AlarmStr "" stays an empty text, TelPhoneNum "" becomes null, and the number 0 in
        // DeviceState becomes the text "0".
        QTest::newRow("empty texts") << R"({"AlarmStr":"","TelPhoneNum":"","DeviceState":0,"Electricity":0})"
                                     << text("") << QJsonValue() << "0" << 0;
        // Blank texts are kept in rows. A location's Address differs: there, blanks alone give
        // null.
        QTest::newRow("blank texts are kept") << R"({"AlarmStr":" ","TelPhoneNum":" "})" << text(" ") << text(" ")
                                              << "0" << 0;
        // 3.7 becomes the text "3", and "87.9%" becomes 87: the leading number is taken and the
        // fraction dropped.
        QTest::newRow("real state and battery") << R"({"DeviceState":3.7,"Electricity":"87.9%"})" << text("")
                                                << QJsonValue() << "3" << 87;
        QTest::newRow("negative state") << R"({"DeviceState":"-2"})" << text("") << QJsonValue() << "-2" << 0;
        // A number under AlarmStr keeps its kind instead of becoming text.
        QTest::newRow("numeric alarm kept") << R"({"AlarmStr":4})" << QJsonValue(4) << QJsonValue() << "0" << 0;
    }
    void rowConversions()
    {
        QFETCH(QString, row);
        QFETCH(QJsonValue, alarmStr);
        QFETCH(QJsonValue, telPhoneNum);
        QFETCH(QString, deviceState);
        QFETCH(int, electricity);
        // Splices the row into a one-row page, so every row here goes through the full list
        // reader.
        const auto page = Tool::readDeviceListFromJson(QStringLiteral(R"({"d":{"total":1,"rows":[%1]}})").arg(row));
        QVERIFY(page);
        QCOMPARE(page->rows.size(), 1);
        const MobileDeviceAndLocation &read = page->rows.at(0);
        QCOMPARE(read.AlarmStr, alarmStr);
        QCOMPARE(read.telPhoneNum, telPhoneNum);
        // deviceState is always compared as a text, even when the answer sent a number.
        QCOMPARE(read.deviceState, QJsonValue(deviceState));
        QCOMPARE(read.Electricity, electricity);
    }

    void pageShapes_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("rows");
        QTest::newRow("no rows") << R"({"total":25})" << 25 << 0;
        // A missing total gives 0, while the rows are still read.
        QTest::newRow("no total") << R"({"rows":[{}]})" << 0 << 1;
        // rows that is not a list gives a page with no rows rather than no page.
        QTest::newRow("rows not a list") << R"({"total":2,"rows":"x"})" << 2 << 0;
        QTest::newRow("text total") << R"({"total":"25","rows":[]})" << 25 << 0;
        // null and a text each count as a row, so the number of rows matches the answer.
        QTest::newRow("null and text rows keep the count") << R"({"total":3,"rows":[null,"x",{}]})" << 3 << 3;
    }
    void pageShapes()
    {
        QFETCH(QString, d);
        QFETCH(int, total);
        QFETCH(int, rows);
        const auto page = Tool::readDeviceListFromJson(QStringLiteral(R"({"d":%1})").arg(d));
        QVERIFY(page);
        QCOMPARE(page->total, total);
        QCOMPARE(page->rows.size(), rows);
        // None of these rows holds any member that the reader takes, so each must equal a default
        // row.
        for (const MobileDeviceAndLocation &row : page->rows)
            QVERIFY(row == MobileDeviceAndLocation{});
    }

    // Decoys here are "SerialNumber", "Lty", "Offsetlat" and lower-case "address" beside the real
    // keys, and "dbIndex" is not read at all.
    void locationTakesTheRealSpellings()
    {
        const QJsonObject object = QJsonDocument::fromJson(R"({
            "GpsTime":"/Date(1389189000000+0800)/","Serialnumber":"358899051234567","SerialNumber":"decoy",
            "LTy":2,"Lty":9,"Lat":22.54321,"Lng":114.05432,"OffsetLat":"22.5462","Offsetlat":1,"OffsetLng":114.0593,
            "Spd":60,"Srce":1,"Elect":"87.9","Signal":4,"State":1.9,"Aty":3,"Altit":15.5,"HDOP":0.9,
            "Par1":"p1","Par2":2,"Mil":1234.5,"MCC":460,"MNC":"1","CLID":"5A3F","Address":" Road 1 ",
            "address":"decoy","dbIndex":7})").object();
        const auto location = Tool::readLo_LocationFromObj(object);
        QVERIFY(location);
        // 1389189000000 ms becomes 1389189000 s in UTC. Since QDateTime equality compares
        // instants, the +0800 suffix must not shift the moment.
        QCOMPARE(location->GpsTime, QDateTime::fromSecsSinceEpoch(1389189000, Qt::UTC));
        QCOMPARE(location->Serialnumber, text("358899051234567"));
        QCOMPARE(location->LTy, 2);
        QCOMPARE(location->Lat, QJsonValue(22.54321));
        QCOMPARE(location->Lng, QJsonValue(114.05432));
        // A text under OffsetLat is turned into a double.
        QCOMPARE(location->OffsetLat, 22.5462);
        QCOMPARE(location->OffsetLng, 114.0593);
        QCOMPARE(location->Spd, QJsonValue(60));
        QCOMPARE(location->Srce, QJsonValue(1));
        // Elect "87.9" becomes 87, and State 1.9 becomes 1 below, so fractions are cut off toward
        // zero.
        QCOMPARE(location->Elect, 87);
        QCOMPARE(location->Signal, 4);
        QCOMPARE(location->State, 1);
        QCOMPARE(location->Aty, 3);
        QCOMPARE(location->Altit, QJsonValue(15.5));
        QCOMPARE(location->HDOP, QJsonValue(0.9));
        QCOMPARE(location->Par1, text("p1"));
        QCOMPARE(location->Par2, QJsonValue(2));
        QCOMPARE(location->Mil, QJsonValue(1234.5));
        QCOMPARE(location->MCC, 460);
        // MNC arrives as the text "1" and is read as an integer.
        QCOMPARE(location->MNC, 1);
        QCOMPARE(location->CLID, text("5A3F"));
        QCOMPARE(location->address, text(" Road 1 "));   // blanks only decide; the text stays as sent
        // dbIndex is null even though the answer carries 7.
        QVERIFY(location->dbIndex.isNull());
    }

    // A null or a number in the list takes its place as a default record, so indexes line up with
    // the answer.
    void locationArrayKeepsOrderAndCount()
    {
        const auto locations = Tool::readLocationArrayFromJson(
            QStringLiteral(R"({"d":[{"Serialnumber":"a","Lat":1},null,{"Serialnumber":"c"},7]})"));
        QVERIFY(locations);
        QCOMPARE(locations->size(), 4);
        QCOMPARE(locations->at(0).Serialnumber, text("a"));
        QVERIFY(locations->at(1) == Lo_Location{});
        QCOMPARE(locations->at(2).Serialnumber, text("c"));
        QVERIFY(locations->at(3) == Lo_Location{});
        // An empty list gives a present but empty result. The dereference relies on that.
        QVERIFY(Tool::readLocationArrayFromJson(QStringLiteral(R"({"d":[]})"))->isEmpty());
    }
};

VG_TEST(DeviceListReadersTest)
#include "DeviceListReadersTest.moc"
