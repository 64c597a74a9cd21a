/*
 * Checks the readers of report records against the demo simulator's answers: alarms, OBD state,
 * KVD913 items, drive records, daily mileage, vehicle models, SIM bills and queued messages.
 * Several checks tie one operation to another. The first KVD913 item equals the OBD v055 reading,
 * and a drive's mileage is the difference of its v041 values. The model lookups chain brand to
 * series to model to data sheet, each feeding the first result to the next request.
 * waitingMessages empties the message queue it reads.
 */
#include "MessageReaders.h"
#include "ObdReaders.h"
#include "ReportReaders.h"
#include "SimHistoryReaders.h"
#include "DemoSession.h"
#include "TestRegistry.h"
#include "VehicleModelReaders.h"

#include <QJsonDocument>
#include <QTest>

// The readers of the report records on the simulator's own answers: what the service simulator sends must
// be what the screens can read.
class SimulatorReportRoundTripTest : public QObject
{
    Q_OBJECT
private:
    // As in the device round trip: post hands back bytes, text a QString, and init starts the
    // session before each test function.
    DemoSession m_session;

    QByteArray post(const QString &operation, const QJsonObject &body) { return m_session.post(operation, body); }
    QString text(const QString &operation, const QJsonObject &body) { return m_session.text(operation, body); }

private Q_SLOTS:
    void init() { QVERIFY(m_session.start()); }

    void alarmsAndObdReports()
    {
        const QString serial = QStringLiteral("860000000130001");
        // This search pages from PageIndex 0 with 5 rows; the simulator reports 28 alarms for this
        // serial.
        const auto alarms = Tool::readRepAlarmInfoFromJson(
            text(QStringLiteral("Rep_SearchAlarm"),
                 {{QStringLiteral("StartTime"), QJsonValue::Null}, {QStringLiteral("EndTime"), QJsonValue::Null},
                  {QStringLiteral("LoginName"), QString()}, {QStringLiteral("Serialnumber"), serial},
                  {QStringLiteral("AlarmType"), QJsonValue::Null}, {QStringLiteral("PageIndex"), 0},
                  {QStringLiteral("PageSize"), 5}}));
        QVERIFY(alarms);
        QCOMPARE(alarms->total, 28);
        QCOMPARE(alarms->rows.size(), 5);
        const RepAlarmInfo &alarm = alarms->rows.constFirst();
        QCOMPARE(alarm.serialNumber.toString(), serial);
        QVERIFY(alarm.gpsTime && !alarm.alarmTypeStr.toString().isEmpty());
        // These members must stay JSON numbers in the record, not strings.
        QVERIFY(alarm.lat.isDouble() && alarm.electricity.isDouble() && alarm.signal.isDouble());

        const QJsonObject bySerial{{QStringLiteral("Serialnumber"), serial}};
        // The OBD state is taken from the raw d object, and its ObdInfo member is handed to
        // readOBDInfoFromObj, which reads a JSON value rather than text.
        const QJsonValue state = QJsonDocument::fromJson(post(QStringLiteral("GetOBDStateInfoDeviceState"), bySerial))
                                     .object().value(QLatin1String("d"));
        const std::optional<OBDInfo> reading = Tool::readOBDInfoFromObj(state[QLatin1String("ObdInfo")]);
        QVERIFY(reading && reading->v041 && reading->v054 && reading->v055 && reading->v067);

        const auto items = Tool::readGetKVD913KVD913RespDataFromJson(text(QStringLiteral("GetKVD913KVD913Resp"), bySerial));
        // total equals the row count, so all KVD913 items arrive in one answer.
        QVERIFY(items && items->total == items->rows.size() && items->total > 0);
        // The first item's value must be the same string as the v055 reading fetched just above.
        QCOMPARE(items->rows.constFirst().value.toString(), *reading->v055);

        const auto drives = Tool::readDriveRecordFromJson(text(
            QStringLiteral("SearchDriverRecord"),
            {{QStringLiteral("opt"), QJsonObject{{QStringLiteral("Serialnumber"), serial},
                                                 {QStringLiteral("PageSize"), 10}, {QStringLiteral("PageIndex"), 1}}}}));
        // There are more than 10 drives, so the requested page of 10 is full.
        QVERIFY(drives && drives->total > 10 && drives->rows.size() == 10);
        const DriverRecord &drive = drives->rows.constFirst();
        QVERIFY(drive.startTime && drive.endTime && *drive.startTime < *drive.endTime);
        QVERIFY(drive.startLocation && drive.startLocation->address.isString() && drive.endLocation);
        QVERIFY(drive.startObdInfo && drive.endObdInfo);
        // A drive's mileage is its end v041 minus its start v041; for example, 1250 − 1200 gives
        // cAllMill 50.
        QCOMPARE(drive.endObdInfo->v041->toInt() - drive.startObdInfo->v041->toInt(), drive.cAllMill.toInt());
        // The first drive must end at the current OBD reading.
        QCOMPARE(*drive.endObdInfo->v041, *reading->v041);

        const auto days = Tool::readRepOBDMilFromJson(text(
            QStringLiteral("SearchRep_OBDMilList"),
            {{QStringLiteral("opt"), QJsonObject{{QStringLiteral("Serialnumber"), serial},
                                                 {QStringLiteral("StartTime"), QJsonValue::Null},
                                                 {QStringLiteral("EndTime"), QJsonValue::Null}}}}));
        // With no start or end time the simulator returns 45 days.
        QVERIFY(days && days->size() == 45);
        QVERIFY(days->constLast()._id.isString() && days->constLast().dateTime && days->constLast().mileAge.isDouble());
        QCOMPARE(days->constLast().deviceName.toString(), QStringLiteral("Family SUV (OBD)"));
    }

    void vehicleModels()
    {
        // readBrandListFromJson reads all three lists; each row is a list of strings, and the
        // first string is what the next request sends.
        const auto brands = Tool::readBrandListFromJson(text(QStringLiteral("SearchCarBrandList"), {}));
        QVERIFY(brands && !brands->isEmpty());
        const auto series = Tool::readBrandListFromJson(
            text(QStringLiteral("SearchAllCarCarSeriesList"), {{QStringLiteral("BrandName"), brands->constFirst().constFirst()}}));
        QVERIFY(series && !series->isEmpty());
        const auto models = Tool::readBrandListFromJson(
            text(QStringLiteral("SearchCarDataStr"),
                 {{QStringLiteral("opt"), QJsonObject{{QStringLiteral("CarSeriesName"), series->constFirst().constFirst()}}}}));
        // Model rows hold two strings; the first is the _id asked for in GetCarData.
        QVERIFY(models && !models->isEmpty() && models->constFirst().size() == 2);
        const auto sheet = Tool::readCarDataFromJson(
            text(QStringLiteral("GetCarData"), {{QStringLiteral("_id"), models->constFirst().constFirst()}}));
        QVERIFY(sheet);
        // The sheet must name back the brand and series the chain started from.
        QCOMPARE(*sheet->brandName, brands->constFirst().constFirst());
        QCOMPARE(*sheet->carSeriesName, series->constFirst().constFirst());
        QVERIFY(sheet->brandLogo && sheet->s1 && sheet->s8 && sheet->a01 && sheet->a51 && sheet->k09B);
        // t000 is the one sheet member checked to be absent.
        QVERIFY(!sheet->t000);
    }

    void simBills()
    {
        const auto bills = Tool::readMobileCartHistoryFromJson(text(
            QStringLiteral("SearchEUnicomHistory"),
            {{QStringLiteral("opt"), QJsonObject{{QStringLiteral("PhoneNum"), QStringLiteral("13912340006")},
                                                 {QStringLiteral("RepId"), QString()}, {QStringLiteral("PageIndex"), 1},
                                                 {QStringLiteral("PageSize"), 10}}}}));
        // The phone has 12 bills, and the first page holds 10 of them.
        QVERIFY(bills && bills->total == 12 && bills->rows.size() == 10);
        const MobileCartHistore &newest = bills->rows.constFirst();
        QCOMPARE(newest.cPhoneNum.toString(), QStringLiteral("13912340006"));
        QVERIFY(newest.cOpenTime && newest.updateTime && newest.cTime.isString());
        QVERIFY(newest.fMonthLyrent.isDouble() && newest.fBalance.isDouble());
    }

    void waitingMessages()
    {
        // There must be at least five messages waiting at the first poll.
        const auto messages = Tool::readUserMessageQueryFromJson(text(QStringLiteral("PopManyQueryMessage"), {}));
        QVERIFY(messages && messages->size() >= 5);
        // Counts messages whose type is 4 or more; the bool adds 0 or 1.
        int withFiles = 0;
        for (const UserMessageQuery &message : *messages) {
            QVERIFY(message.createTime && message.id_.isString() && message.from.isString());
            const int type = message.msgType.toInt();
            // A url is sent exactly for types 4 and up, and a location exactly for type 1.
            QCOMPARE(message.url.isString(), type >= 4);
            QCOMPARE(message.local.has_value(), type == 1);
            if (type == 1)
                QVERIFY(message.local->OffsetLat > 0 && message.local->Serialnumber.isString());
            withFiles += type >= 4;
        }
        QVERIFY(withFiles >= 3);
        // Fetched once: the next poll has nothing.
        QVERIFY(!Tool::readUserMessageQueryFromJson(text(QStringLiteral("PopManyQueryMessage"), {})));
    }
};

VG_TEST(SimulatorReportRoundTripTest)
#include "SimulatorReportRoundTripTest.moc"
