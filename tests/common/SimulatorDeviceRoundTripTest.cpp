/*
 * Checks the device readers against answers from the demo simulator that DemoSession runs. Each
 * test posts one operation and parses the answer with a Tool reader. It then walks the raw JSON of
 * the same answer to confirm that every member named in the reader's field list was sent. init
 * starts the session before every test function. The fixed totals, serials and coordinate offsets
 * the tests expect are those of the simulator's demo data.
 */
#include "BannerReaders.h"
#include "DemoSession.h"
#include "DeviceListReaders.h"
#include "DeviceReaders.h"
#include "FamilyConfigReaders.h"
#include "SpeedCameraReaders.h"
#include "TestRegistry.h"
#include "TraceReader.h"
#include "ValueKinds.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The device readers on the simulator's own answers: what the simulator sends is what the screens read,
// member for member.
class SimulatorDeviceRoundTripTest : public QObject
{
    Q_OBJECT
private:
    // One session serves the whole test object; post returns the answer as bytes and text as a
    // QString, and each reader is fed whichever form it takes.
    DemoSession m_session;

    QByteArray post(const QString &operation, const QJsonObject &body) { return m_session.post(operation, body); }
    QString text(const QString &operation, const QJsonObject &body) { return m_session.text(operation, body); }

    // Builds the Opt body of a list request from defaults: page 1, 100 rows, no serial or name,
    // device type 0. QJsonObject::insert replaces an existing key, so listOpt({{"PageSize", 10}})
    // sends PageSize 10 and keeps the other defaults. The calls here all pass {}.
    static QJsonObject listOpt(const QJsonObject &changes)
    {
        QJsonObject opt{{QStringLiteral("LoginName"), QStringLiteral("demo")}, {QStringLiteral("IncludLow"), true},
                        {QStringLiteral("PageIndex"), 1}, {QStringLiteral("PageSize"), 100},
                        {QStringLiteral("Serialnumber"), QJsonValue::Null}, {QStringLiteral("DeviceName"), QJsonValue::Null},
                        {QStringLiteral("DeviceType"), 0}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            opt.insert(it.key(), it.value());
        return QJsonObject{{QStringLiteral("Opt"), opt}};
    }

    // Every member a reader reads is in the answer object (null counts: it was sent).
    static void verifyMembers(const QJsonObject &object, const QStringList &members, const char *what)
    {
        // QVERIFY2 returns only from this helper, so a missing member records a failure such as
        // "list row lacks GpsTime" and the calling test goes on checking.
        for (const QString &member : members)
            QVERIFY2(object.contains(member), qPrintable(QStringLiteral("%1 lacks %2").arg(QLatin1String(what), member)));
    }

private Q_SLOTS:
    void init() { QVERIFY(m_session.start()); }

    void deviceLists()
    {
        // Within every demo device's paid service.
        m_session.simulator().setNow(QDateTime(QDate(2026, 1, 14), QTime(12, 0)));
        // PageSize 100 is more than the 12 demo devices, so this one page must carry them all:
        // total and row count are both 12.
        const QByteArray answer = post(QStringLiteral("GetDeviceList"), listOpt({}));
        const auto page = Tool::readDeviceListFromJson(QString::fromUtf8(answer));
        QVERIFY(page);
        QCOMPARE(page->total, 12);
        QCOMPARE(page->rows.size(), 12);
        // The rows are read a second time from the raw d.rows array, outside the reader, so a
        // member that the reader would quietly skip when absent still fails here.
        const QJsonArray rows = QJsonDocument::fromJson(answer)[QLatin1String("d")][QLatin1String("rows")].toArray();
        for (const QJsonValue &row : rows)
            verifyMembers(row.toObject(), DeviceListFields::deviceListRow().members(), "list row");

        // The row checks depend on the simulator's list order: the car is first, the scooter is at
        // index 6 and the spare is last.
        const MobileDeviceAndLocation &car = page->rows.constFirst();
        QCOMPARE(car.Serialnumber.toString(), QStringLiteral("860000000020001"));
        QCOMPARE(car.DeviceName.toString(), QStringLiteral("Family Car"));
        QCOMPARE(ValueKinds::integer(car.deviceTypeID), 2);
        // deviceState is compared as the JSON string "0", so an answer that sends it as a number
        // fails this check.
        QCOMPARE(car.deviceState, QJsonValue(QStringLiteral("0")));
        QCOMPARE(car.telPhoneNum.toString(), QStringLiteral("13912340001"));
        // The offset latitude must exceed the latitude by 0.0060 within 1e-6; for example, Lat
        // 22.5 requires OffsetLat 22.506.
        QVERIFY(qAbs(ValueKinds::real(car.OffsetLat) - ValueKinds::real(car.Lat) - 0.0060) < 1e-6);
        QVERIFY(car.GpsTime.toString().size() > 3);   // the list cuts the seconds off
        QCOMPARE(car.Electricity, 87);

        const MobileDeviceAndLocation &scooter = page->rows.at(6);
        QVERIFY(!ValueKinds::hasValue(scooter.telPhoneNum));   // no SIM number: no balance request
        const MobileDeviceAndLocation &spare = page->rows.constLast();
        // The last device has no offset latitude and an online state of 1.
        QVERIFY(!ValueKinds::hasValue(spare.OffsetLat));
        QCOMPARE(ValueKinds::integer(spare.deviceOnlineState), 1);

        // The OBD list goes through the same list reader; both of its rows must be device type 13
        // or 21.
        const auto obd = Tool::readDeviceListFromJson(text(QStringLiteral("GetODBDeviceList"), listOpt({})));
        QVERIFY(obd);
        QCOMPARE(obd->total, 2);
        for (const MobileDeviceAndLocation &row : obd->rows)
            QVERIFY(ValueKinds::integer(row.deviceTypeID) == 13 || ValueKinds::integer(row.deviceTypeID) == 21);
    }

    // Each row names a demo serial; the row tags only label the cases, including one device whose
    // detail has no last location.
    void deviceDetail_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::newRow("007") << "860000000020001";
        QTest::newRow("008") << "860000000030001";
        QTest::newRow("006, home safety") << "860000000040001";
        QTest::newRow("606") << "860000000130001";
        QTest::newRow("type 20, never located") << "860000000200001";
        QTest::newRow("302OBD") << "860000000210001";
    }

    void deviceDetail()
    {
        QFETCH(QString, serial);
        // The operation name and the SerialNumber key are sent exactly as spelled here; the list
        // request uses Serialnumber instead.
        const QByteArray answer = post(QStringLiteral("GetDeviceDetial"), {{QStringLiteral("SerialNumber"), serial}});
        const std::shared_ptr<Device> device = Tool::readDeviceDetailFromJson(QString::fromUtf8(answer));
        QVERIFY(device);
        QCOMPARE(device->serialNumber.toString(), serial);
        // The three times are optional in the reader, and each must have parsed to a value.
        QVERIFY(device->createTime && device->outDatetime && device->activityTime);

        const QJsonObject d = QJsonDocument::fromJson(answer)[QLatin1String("d")].toObject();
        verifyMembers(d, DeviceFields::device().members(), "device");
        // A LastLocation that is not an object, as for the never-located device, must leave the
        // reader's lastLocation empty.
        if (d.value(QLatin1String("LastLocation")).isObject()) {
            verifyMembers(d.value(QLatin1String("LastLocation")).toObject(), DeviceFields::lastLocation().members(), "last location");
            QVERIFY(device->lastLocation && device->lastLocation->gpsTime);
            // Here bLat must exceed lat by 0.0120, twice the 0.0060 offset the list rows carry.
            QVERIFY(qAbs(ValueKinds::real(device->lastLocation->bLat) - ValueKinds::real(device->lastLocation->lat) - 0.0120) < 1e-6);
        } else {
            QVERIFY(!device->lastLocation);
        }

        // Each family the device belongs to arrives with every member its record reads; the others are null,
        // so the reader builds no record for them.
        const auto check = [&](const char *member, const QStringList &members, bool built) {
            const QJsonValue value = d.value(QLatin1String(member));
            QCOMPARE(built, value.isObject());
            if (value.isObject())
                verifyMembers(value.toObject(), members, member);
        };
        check("KVD007Device_Config", FamilyConfigFields::kvd007DeviceConfig().members(), bool(device->kVD007DeviceConfig));
        check("KVD008_DeviceConfig", FamilyConfigFields::kvd008Config().members(), bool(device->kVD008DeviceConfig));
        check("KVD913Device_Config", FamilyConfigFields::kvd913DeviceConfig().members(), bool(device->kvd913DeviceConfig));
        check("KVD100Device_Config", FamilyConfigFields::kvd100DeviceConfig().members(), bool(device->kVD100DeviceConfig));
        check("KVD910Opt", FamilyConfigFields::coundDogOpt().members(), bool(device->kVD910Opt));
        check("KVDHomeSafe", FamilyConfigFields::kvd912Opt().members(), bool(device->kVDHomeSafe));
        check("KVD911Config", FamilyConfigFields::kvd911Config().members(), bool(device->kVD911Config));
        // For the 913 family, buyTime and ALV1 must also have parsed.
        if (device->kvd913DeviceConfig)
            QVERIFY(device->kvd913DeviceConfig->buyTime && device->kvd913DeviceConfig->ALV1);
    }

    void geofenceReadBack()
    {
        const QString van = QStringLiteral("860000000030001");
        // The byte-for-byte compare fixes the exact answer {"d":true}; the geofence set here is
        // then read back through the detail reader.
        QCOMPARE(post(QStringLiteral("SheFang"), {{"Serialnumber", van}, {"Type", 0}, {"width", 120}}), QByteArray(R"({"d":true})"));
        const auto device = Tool::readDeviceDetailFromJson(text(QStringLiteral("GetDeviceDetial"), {{"SerialNumber", van}}));
        QVERIFY(device && device->kVD008DeviceConfig);
        // The width sent, 120, comes back in gfWidth; isFang must now be set, and the offset
        // longitude must exceed gfLng by 0.0065.
        QCOMPARE(ValueKinds::integer(device->gfWidth), 120);
        QVERIFY(device->kVD008DeviceConfig->isFang);
        QVERIFY(qAbs(ValueKinds::real(device->gfOffsetLng) - ValueKinds::real(device->gfLng) - 0.0065) < 1e-6);
    }

    void trace()
    {
        // Two hours of a day without a change of clocks; the demo devices drive since 2014.
        const QByteArray answer = post(QStringLiteral("GetDeviceTraceDataStr"),
                                       {{QStringLiteral("Sreialnumber"), QStringLiteral("860000000130001")},
                                        {QStringLiteral("StartTime"), QStringLiteral("03/01/2024 08:00:00")},
                                        {QStringLiteral("EndTime"), QStringLiteral("03/01/2024 10:00:00")}});
        // readLocationsFromJson takes the raw bytes, not a string.
        const std::optional<TraceEntries> entries = Tool::readLocationsFromJson(answer);
        QVERIFY(entries);
        // Two hours of driving must give more than 1000 entries; on failure the message shows the
        // actual count.
        QVERIFY2(entries->size() > 1000, qPrintable(QString::number(entries->size())));
        // The coordinate list must be as long as the entry list, so any entry text that fails to
        // parse shows up as a size mismatch.
        QCOMPARE(qsizetype(entries->coordinates().size()), entries->size());   // every entry has its coordinate
        const std::optional<TraceCoordinate> first = Tool::getCoordsFromString(entries->text(0));
        // The first point must lie within 0.2 degrees of latitude 22.55 and 0.3 degrees of
        // longitude 114.06.
        QVERIFY(first && qAbs(first->latitude - 22.55) < 0.2 && qAbs(first->longitude - 114.06) < 0.3);

        // The home safety device over a parked hour must answer exactly {"d":""}, and for that the
        // reader returns no value at all rather than an empty list.
        const QByteArray parked = post(QStringLiteral("GetDeviceTraceDataStr"),
                                       {{QStringLiteral("Sreialnumber"), QStringLiteral("860000000040001")},
                                        {QStringLiteral("StartTime"), QStringLiteral("03/01/2024 09:00:00")},
                                        {QStringLiteral("EndTime"), QStringLiteral("03/01/2024 10:00:00")}});
        QCOMPARE(parked, QByteArray(R"({"d":""})"));
        QVERIFY(!Tool::readLocationsFromJson(parked));
    }

    void speedCamerasAndBanners()
    {
        // With these bounds and this name the simulator reports 14 cameras, of which a page of 10
        // arrives.
        const QByteArray answer = post(QStringLiteral("SearchEDOGData"),
                                       {{QStringLiteral("Opt"), QJsonObject{{"Loginname", "demo"}, {"Name", ""}, {"PageIndex", 1},
                                                                            {"PageSize", 10}, {"MaxLat", 0.0}, {"MaxLng", 0.0},
                                                                            {"MinLat", 0.0}, {"MinLng", 0.0}}}});
        const auto page = Tool::readEDogDataFromJson(QString::fromUtf8(answer));
        QVERIFY(page);
        QCOMPARE(page->total, 14);
        QCOMPARE(page->rows.size(), 10);
        for (const QJsonValue &row : QJsonDocument::fromJson(answer)[QLatin1String("d")][QLatin1String("rows")].toArray())
            verifyMembers(row.toObject(), SpeedCameraFields::eDogData().members(), "camera");
        const EDogData &point = page->rows.constFirst();
        // The first point must have an id, a type of at least 1, a positive speed and a latitude
        // above 22; its name holds a device serial.
        QVERIFY(!point.dogID.toString().isEmpty() && point.type >= 1 && point.speed > 0 && point.lat > 22);
        QCOMPARE(point.name.toString(), QStringLiteral("860000000130001"));

        // The point is deleted by the dogID read back above, and the answer must be exactly
        // {"d":true}.
        QCOMPARE(post(QStringLiteral("DeleteEDOGData"), {{QStringLiteral("id"), point.dogID}}), QByteArray(R"({"d":true})"));

        m_session.forgetSession();   // the banner list needs no session
        const auto images = Tool::readRemoteImagesFromJson(text(QStringLiteral("getMobileImage"), {}));
        QVERIFY(images);
        QCOMPARE(images->size(), 3);
        // Banner image URLs must begin with the simulator's root URL.
        QVERIFY(images->constFirst().startsWith(m_session.simulator().root().toString()));
    }
};

VG_TEST(SimulatorDeviceRoundTripTest)
#include "SimulatorDeviceRoundTripTest.moc"
