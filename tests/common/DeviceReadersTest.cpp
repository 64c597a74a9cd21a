/*
 * Checks readDeviceDetailFromJson on the device record and on each nested family it fills.
 * TextMember tables pair each JSON key with the QJsonValue field that must receive it.
 * namedAfterMembers builds an object whose values are their own keys, plus "decoy" near spellings,
 * and compareNamedAfterMembers checks that each field holds its own key, so one table drives both
 * building and checking. Further tests pin booleans, both date scales, defaults that are never
 * read, family records left null, and that each read builds records of its own.
 */
#include "DeviceReaders.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// A member and the text field it must land in. The fixtures give each such member its own name as value,
// and a near spelling beside it the value "decoy".
template<typename Record>
struct TextMember
{
    // The JSON key, which also serves as the value the field must end up holding.
    const char *member;
    // A pointer to member, applied with .*, so one loop covers every text field of a record type.
    QJsonValue Record::*field;
};

// For example, the entry {"DeviceName", &Device::deviceName} gives "DeviceName":"DeviceName".
// Decoys are inserted afterwards, and insert replaces an existing key, so a decoy must never share
// a member's exact name.
template<typename Record>
QJsonObject namedAfterMembers(const QList<TextMember<Record>> &members, const QStringList &decoys)
{
    QJsonObject object;
    for (const TextMember<Record> &m : members)
        object.insert(QString::fromLatin1(m.member), QString::fromLatin1(m.member));
    for (const QString &decoy : decoys)
        object.insert(decoy, QStringLiteral("decoy"));
    return object;
}

// On failure, QCOMPARE returns only from this helper. The failure is recorded, but the calling
// test carries on with its later checks.
template<typename Record>
void compareNamedAfterMembers(const Record &record, const QList<TextMember<Record>> &members)
{
    for (const TextMember<Record> &m : members)
        QCOMPARE(record.*(m.field), QJsonValue(QString::fromLatin1(m.member)));
}

// Wraps the record as the "d" member of compact JSON text.
QString answerWith(const QJsonObject &d)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("d"), d}}).toJson(QJsonDocument::Compact));
}

// Splices the raw text in as "d". The result is null when the reader rejects the answer, and
// callers that dereference rely on their fixtures being accepted.
std::shared_ptr<Device> read(const char *d)
{
    return Tool::readDeviceDetailFromJson(QStringLiteral(R"({"d":%1})").arg(QString::fromUtf8(d)));
}

QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Each pairing fixes the exact key the reader takes. The decoys in deviceTakesTheRealSpellings
// show that, for example, "Serialnumber" and "DeviceTypeId" are not taken.
const QList<TextMember<Device>> deviceTexts = {
    {"SerialNumber", &Device::serialNumber},   {"DeviceName", &Device::deviceName},
    {"DeviceTypeStr", &Device::deviceTypeStr}, {"UseLoginNamer", &Device::useLoginNamer},
    {"DeviceState", &Device::deviceState},     {"DeviceIcon", &Device::deviceIcon},
    {"PublicLocation", &Device::publicLocation}, {"Path", &Device::path},
    {"DeviceTypeID", &Device::deviceTypeID},   {"GeofenceCount", &Device::geofenceCount},
    {"DeviceImage", &Device::deviceImage},     {"TelPhoneNum", &Device::telPhoneNum},
    {"SOSPhoneNum", &Device::sOSPhoneNum},     {"GF_Width", &Device::gfWidth},
    {"GF_Lat", &Device::gfLat},                {"GF_Lng", &Device::gfLng},
    {"GF_B_Lat", &Device::gfBLat},             {"GF_B_Lng", &Device::gfBLng},
    {"GF_Offset_Lat", &Device::gfOffsetLat},   {"GF_Offset_Lng", &Device::gfOffsetLng},
};

// The reader takes "Blat" and "BLng" here. The decoys "BLat" and "Blng" pin that mixed casing.
const QList<TextMember<LastLocation>> lastLocationTexts = {
    {"SerialNumber", &LastLocation::serialNumber}, {"LocationType", &LastLocation::locationType},
    {"Lat", &LastLocation::lat},                   {"Lng", &LastLocation::lng},
    {"OffsetLat", &LastLocation::offSetLat},       {"OffsetLng", &LastLocation::offSetLng},
    {"Blat", &LastLocation::bLat},                 {"BLng", &LastLocation::bLng},
    {"Speed", &LastLocation::speed},               {"Source", &LastLocation::source},
    {"Electricity", &LastLocation::electricity},   {"Signal", &LastLocation::signal},
    {"State", &LastLocation::state},               {"AlarmType", &LastLocation::alarmType},
    {"Altitude", &LastLocation::altitude},         {"HDOP", &LastLocation::hDOP},
    {"Mileage", &LastLocation::mileage},
};

// The keys are "Serialnumber" and "intervalTime" in this family, while "SerialNumber" and
// "IntervalTime" are decoys.
const QList<TextMember<KVD007DeviceConfig>> kvd007Texts = {
    {"Serialnumber", &KVD007DeviceConfig::serialNumber}, {"SendSMSTelNo", &KVD007DeviceConfig::sendSMSTelNo},
    {"KeySOSCallNo", &KVD007DeviceConfig::keySOSCallNo}, {"KeySOSSMSNo", &KVD007DeviceConfig::keySOSSMSNo},
    {"Key1CallNo", &KVD007DeviceConfig::key1CallNo},     {"Key1SMSNo", &KVD007DeviceConfig::key1SMSNo},
    {"Key2CallNo", &KVD007DeviceConfig::key2CallNo},     {"Key2SMSNo", &KVD007DeviceConfig::key2SMSNo},
    {"Key3CallNo", &KVD007DeviceConfig::key3CallNo},     {"Key3SMSNo", &KVD007DeviceConfig::key3SMSNo},
    {"KeyAlarmSOS", &KVD007DeviceConfig::keyAlarmSOS},   {"KeyAlarm1", &KVD007DeviceConfig::keyAlarm1},
    {"KeyAlarm2", &KVD007DeviceConfig::keyAlarm2},       {"KeyAlarm3", &KVD007DeviceConfig::keyAlarm3},
    {"OverSpeed", &KVD007DeviceConfig::overSpeed},       {"MoveAlarm", &KVD007DeviceConfig::moveAlarm},
    {"intervalTime", &KVD007DeviceConfig::intervalTime}, {"ListenNum", &KVD007DeviceConfig::listenNum},
    {"TimeZone", &KVD007DeviceConfig::timeZone},         {"Ans_Model", &KVD007DeviceConfig::ansModel},
    {"GPSState", &KVD007DeviceConfig::gpsState},
};

// Several keys differ from the field names: "SPEEDING" fills overSpeed, "TIMER" fills interval and
// "VIBRATION" fills vibration.
const QList<TextMember<SKVD008Config>> kvd008Texts = {
    {"Serialnumber", &SKVD008Config::serialnumber}, {"ListenNumber", &SKVD008Config::listenNumber},
    {"CenterNum", &SKVD008Config::centerNum},       {"VIBRATION", &SKVD008Config::vibration},
    {"SPEEDING", &SKVD008Config::overSpeed},        {"TIMER", &SKVD008Config::interval},
    {"SOSNum1", &SKVD008Config::sOSNum1},           {"SOSNum2", &SKVD008Config::sOSNum2},
    {"SOSNum3", &SKVD008Config::sOSNum3},           {"SOSNum4", &SKVD008Config::sOSNum4},
    {"MaxNum", &SKVD008Config::maxNum},             {"IsEle", &SKVD008Config::isEle},
    {"AlarmType", &SKVD008Config::alarmType},       {"IsEleOpen", &SKVD008Config::isEleOpen},
};

// "BrandId" and "CartTId" are the spellings read, and "BrandID" and "CartTID" are decoys.
const QList<TextMember<KVD913DeviceConfig>> kvd913Texts = {
    {"BrandId", &KVD913DeviceConfig::brandID},         {"BrandImg", &KVD913DeviceConfig::brandImg},
    {"SeriesId", &KVD913DeviceConfig::seriesID},       {"SeriesName", &KVD913DeviceConfig::seriesName},
    {"CartTId", &KVD913DeviceConfig::cartTID},         {"CartTypeName", &KVD913DeviceConfig::cartTypeName},
    {"CarCode", &KVD913DeviceConfig::carCode},         {"CarBodyCode", &KVD913DeviceConfig::carBodyCode},
    {"Mil", &KVD913DeviceConfig::mil},
};

const QList<TextMember<KVD100DeviceConfig>> kvd100Texts = {
    {"Serialnumber", &KVD100DeviceConfig::serialnumber},
    {"Co_MaxSpeed", &KVD100DeviceConfig::coMaxSpeed},
    {"Co_MinSpeed", &KVD100DeviceConfig::coMinSpeed},
    {"Co_ContinTimeSpan", &KVD100DeviceConfig::coContinTimeSpan},
    {"Co_ContinTimeMin", &KVD100DeviceConfig::coContinTimeMin},
    {"Co_ContinTimeHour", &KVD100DeviceConfig::coContinTimeHour},
    {"Con_AccOpenSendTimeSpan", &KVD100DeviceConfig::conAccOpenSendTimeSpan},
    {"Con_AccCloseSendTimeSpan", &KVD100DeviceConfig::conAccCloseSendTimeSpan},
    {"Dev_Mileage", &KVD100DeviceConfig::devMileage},
    {"Vision", &KVD100DeviceConfig::vision},
};

// setting8Vol, setting9Bright, configModify and traffic are missing from this table because the
// reader never fills them, so they keep their initial values.
const QList<TextMember<KVDCoundDogOpt>> coundDogTexts = {
    {"msg", &KVDCoundDogOpt::msg},
    {"illegal_card_broadcast_choose", &KVDCoundDogOpt::illegalCardBroadcastChoose},
    {"broadcast_content", &KVDCoundDogOpt::broadcastContent},
    {"Setting1_vol", &KVDCoundDogOpt::setting1Vol},
    {"Setting2_speed", &KVDCoundDogOpt::setting2Speed},
    {"setting3_mode", &KVDCoundDogOpt::setting3Mode},
    {"setting4_radar", &KVDCoundDogOpt::setting4Radar},
    {"setting5_overspeed", &KVDCoundDogOpt::setting5Overspeed},
    {"setting6_sadjust", &KVDCoundDogOpt::setting6Sadjust},
    {"Setting7_vauto", &KVDCoundDogOpt::setting7Vauto},
    {"Setting8_voice", &KVDCoundDogOpt::setting8Voice},
    {"Setting9_breath", &KVDCoundDogOpt::setting9Breath},
    {"Setting10_G", &KVDCoundDogOpt::setting10G},
    {"Setting11_bright", &KVDCoundDogOpt::setting11Bright},
    {"Setting12_FM", &KVDCoundDogOpt::setting12FM},
    {"Setting13", &KVDCoundDogOpt::setting13},
    {"Setting14", &KVDCoundDogOpt::setting14},
    {"location_save_period", &KVDCoundDogOpt::locationSavePeriod},
    {"msg_get_period", &KVDCoundDogOpt::msgGetPeriod},
    {"traffic_km", &KVDCoundDogOpt::trafficKM},
    {"traffic_dir", &KVDCoundDogOpt::trafficDir},
    {"Weather_", &KVDCoundDogOpt::weather},
    {"data_type", &KVDCoundDogOpt::dataType},
};

// The answer key "Id" fills the guid field. The family arrives under "KVDHomeSafe".
const QList<TextMember<KVD912Opt>> kvd912Texts = {
    {"Id", &KVD912Opt::guid},
    {"PhoneNumber", &KVD912Opt::phoneNumber},
    {"TrigerType", &KVD912Opt::trigerType},
    {"AlarmType", &KVD912Opt::alarmType},
    {"DisarmStatus", &KVD912Opt::disarmStatus},
    {"Adminstrator1", &KVD912Opt::adminstrator1},
    {"Adminstrator2", &KVD912Opt::adminstrator2},
};

// The reader takes "Heart_beat". Both "Heart_Beat" and "HeartBeat" are decoys.
const QList<TextMember<KVD911Config>> kvd911Texts = {
    {"Heart_beat", &KVD911Config::heartBeat},         {"Timing_tracking", &KVD911Config::timingTracking},
    {"Vibrate_alarm", &KVD911Config::vibrateAlarm},   {"LastUpdateLat", &KVD911Config::lastUpdateLat},
    {"LastUpdateLng", &KVD911Config::lastUpdateLng},  {"LastUpdateVer", &KVD911Config::lastUpdateVer},
};

} // namespace

class DeviceReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deviceTakesTheRealSpellings()
    {
        QJsonObject d = namedAfterMembers(deviceTexts, {"Serialnumber", "deviceName", "DeviceTypeId", "GF_BLat",
                                                        "GF_OffsetLat", "GF_width", "TelphoneNum", "SosPhoneNum"});
        // The real FilterLbs is 1 and the decoy is 0, so a true result shows that the right key
        // was taken.
        d.insert("FilterLbs", 1);
        d.insert("filterLbs", 0);
        d.insert("CreateTime", "/Date(1389189000000)/");
        d.insert("OutDatetime", "/Date(1893456000)/");                 // 10 digits: seconds
        // A decoy with a different date, which must not replace OutDatetime.
        d.insert("OutDateTime", "/Date(1)/");
        // 1700000000000 ms becomes 1700000000 s, and the +0800 suffix must not move the instant.
        d.insert("ActivityTime", "/Date(1700000000000+0800)/");
        // The answer's 5 does not reach the field, which still holds -1 afterwards.
        d.insert("dBIndex", 5);
        const auto device = Tool::readDeviceDetailFromJson(answerWith(d));
        QVERIFY(device);
        compareNamedAfterMembers(*device, deviceTexts);
        QVERIFY(device->filterLbs);
        QCOMPARE(device->createTime, utc(1389189000));
        QCOMPARE(device->outDatetime, utc(1893456000));
        QCOMPARE(device->activityTime, utc(1700000000));
        QCOMPARE(device->dBIndex, QJsonValue(-1));
        // Unlike KVD007, which comes back as an empty record when absent, these four families stay
        // null when the answer leaves them out.
        QVERIFY(!device->mobileCart);
        QVERIFY(!device->kVD006Device_Config);
        QVERIFY(!device->kVDHomeSafeOptLog);
        QVERIFY(!device->kVD606DeviceConfig);
    }

    void lastLocationTakesTheRealSpellings()
    {
        QJsonObject last = namedAfterMembers(lastLocationTexts, {"Serialnumber", "BLat", "Blng", "OffSetLat", "Hdop"});
        // The detail reader takes "LastActivityTime", while the list row reads the misspelled
        // "LastAcitivtyTime". Here the misspelling is the decoy.
        last.insert("LastActivityTime", "/Date(1389189000000)/");
        last.insert("LastAcitivtyTime", "/Date(1)/");
        last.insert("GpsTime", "/Date(1389189600000)/");
        const auto device = Tool::readDeviceDetailFromJson(answerWith({{"LastLocation", last}}));
        QVERIFY(device && device->lastLocation);
        compareNamedAfterMembers(*device->lastLocation, lastLocationTexts);
        QCOMPARE(device->lastLocation->lastActivityTime, utc(1389189000));
        QCOMPARE(device->lastLocation->gpsTime, utc(1389189600));
    }

    void familiesTakeTheirRealSpellings()
    {
        QJsonObject kvd007 = namedAfterMembers(kvd007Texts, {"SerialNumber", "IntervalTime", "AnsModel", "GpsState"});
        QJsonObject kvd008 = namedAfterMembers(kvd008Texts, {"OverSpeed", "Interval", "Vibration", "SerialNumber"});
        // IsFang 1 gives true, and Acc "2" gives true as well. IsGPS 0 gives false even though the
        // "IsGps" decoy holds 1.
        kvd008.insert("IsFang", 1);
        kvd008.insert("Acc", "2");
        kvd008.insert("IsGPS", 0);
        kvd008.insert("IsGps", 1);
        QJsonObject kvd913 = namedAfterMembers(kvd913Texts, {"CartTID", "BrandID", "MIL"});
        kvd913.insert("BuyTime", "/Date(1389189000000)/");
        kvd913.insert("AlV1", 1);
        kvd913.insert("ALV2", 1);   // only "AlV" is read
        kvd913.insert("AlV3", true);
        // The text "0" reads as false, while AlV3 true reads as true.
        kvd913.insert("AlV4", "0");
        QJsonObject kvd100 = namedAfterMembers(kvd100Texts, {"SerialNumber", "Co_Maxspeed", "Vision_"});
        kvd100.insert("Co_Gasoline", 1);
        kvd100.insert("Co_Electric", 0);
        const QJsonObject dog = namedAfterMembers(coundDogTexts, {"Setting3_mode", "Weather", "setting1_vol",
                                                                  "Setting8_vol", "Setting9_bright", "traffic",
                                                                  "configModify"});
        const QJsonObject kvd912 = namedAfterMembers(kvd912Texts, {"ID", "_id", "Administrator1"});
        const QJsonObject kvd911 = namedAfterMembers(kvd911Texts, {"Heart_Beat", "HeartBeat"});

        // All seven families come in one answer, under the keys the reader takes for each.
        const auto device = Tool::readDeviceDetailFromJson(answerWith({{"KVD007Device_Config", kvd007},
                                                                       {"KVD008_DeviceConfig", kvd008},
                                                                       {"KVD913Device_Config", kvd913},
                                                                       {"KVD100Device_Config", kvd100},
                                                                       {"KVD910Opt", dog},
                                                                       {"KVDHomeSafe", kvd912},
                                                                       {"KVD911Config", kvd911}}));
        QVERIFY(device);
        QVERIFY(device->kVD007DeviceConfig && device->kVD008DeviceConfig && device->kvd913DeviceConfig
                && device->kVD100DeviceConfig && device->kVD910Opt && device->kVDHomeSafe && device->kVD911Config);
        compareNamedAfterMembers(*device->kVD007DeviceConfig, kvd007Texts);
        compareNamedAfterMembers(*device->kVD008DeviceConfig, kvd008Texts);
        QVERIFY(device->kVD008DeviceConfig->isFang);
        QVERIFY(device->kVD008DeviceConfig->acc);
        QVERIFY(!device->kVD008DeviceConfig->isGPS);
        compareNamedAfterMembers(*device->kvd913DeviceConfig, kvd913Texts);
        QCOMPARE(device->kvd913DeviceConfig->buyTime, utc(1389189000));
        QVERIFY(device->kvd913DeviceConfig->ALV1);
        QVERIFY(!device->kvd913DeviceConfig->ALV2);
        QVERIFY(device->kvd913DeviceConfig->ALV3);
        QVERIFY(!device->kvd913DeviceConfig->ALV4);
        compareNamedAfterMembers(*device->kVD100DeviceConfig, kvd100Texts);
        QVERIFY(device->kVD100DeviceConfig->coGasoline);
        QVERIFY(!device->kVD100DeviceConfig->coElectric);
        compareNamedAfterMembers(*device->kVD910Opt, coundDogTexts);
        QCOMPARE(device->kVD910Opt->setting8Vol, QJsonValue(5));   // never read: the decoys change nothing
        // Like setting8Vol, these three keep a fresh record's values even though decoys with
        // similar names sit in the answer.
        QCOMPARE(device->kVD910Opt->setting9Bright, QJsonValue(0));
        QCOMPARE(device->kVD910Opt->configModify, QJsonValue(1));
        QCOMPARE(device->kVD910Opt->traffic, QJsonValue(3));
        compareNamedAfterMembers(*device->kVDHomeSafe, kvd912Texts);
        compareNamedAfterMembers(*device->kVD911Config, kvd911Texts);
    }

    void countDogOptKeepsItsUnreadDefaults()
    {
        const auto device = read(R"({"KVD910Opt":{"Setting1_vol":7}})");
        QVERIFY(device && device->kVD910Opt);
        // Starts from a fresh record, nulls every field in the table and sets setting1Vol. Members
        // absent from the answer must become null, while the fields outside the table keep their
        // initial values.
        KVDCoundDogOpt expected;
        for (const TextMember<KVDCoundDogOpt> &m : coundDogTexts)
            expected.*(m.field) = QJsonValue();
        expected.setting1Vol = 7;
        QVERIFY(*device->kVD910Opt == expected);
        QCOMPARE(device->kVD910Opt->setting8Vol, QJsonValue(5));
        QCOMPARE(device->kVD910Opt->traffic, QJsonValue(3));

        // A record nobody read holds the factory settings, the texts exactly as the device shows them.
        const KVDCoundDogOpt fresh;
        // A fresh record holds fixed message texts, compared here verbatim.
        QCOMPARE(fresh.msg, QJsonValue(QStringLiteral("尊敬的客户，您反馈的信息正在处理,请稍后。")));
        QCOMPARE(fresh.broadcastContent, QJsonValue(QStringLiteral("您的卡非法，无法使用。")));
        QCOMPARE(fresh.msgGetPeriod, QJsonValue(300));
        // A fresh KVD911Config holds 0 here, while familyKinds shows that a read family without
        // the member holds null.
        QCOMPARE(KVD911Config().heartBeat, QJsonValue(0));
        QVERIFY(KVD911Config().lastUpdateLat.isNull());
    }

    void familyKinds()
    {
        const auto device = read(R"({"KVD008_DeviceConfig":{"TIMER":60,"IsFang":1,"IsEle":1},
                                     "KVD913Device_Config":{"AlV1":1,"AlV2":0,"AlV3":null,"CartTId":12},
                                     "KVD911Config":{"Timing_tracking":5}})");
        QVERIFY(device);
        // TIMER 60 stays the number 60, while overSpeed is null because "SPEEDING" is absent.
        QCOMPARE(device->kVD008DeviceConfig->interval, QJsonValue(60));
        QVERIFY(device->kVD008DeviceConfig->overSpeed.isNull());
        QVERIFY(device->kVD008DeviceConfig->isFang);
        QCOMPARE(device->kVD008DeviceConfig->isEle, QJsonValue(1));   // a number, not a boolean
        QVERIFY(device->kvd913DeviceConfig->ALV1);
        QVERIFY(!device->kvd913DeviceConfig->ALV2);
        // AlV3 null reads as false, just as a missing boolean does.
        QVERIFY(!device->kvd913DeviceConfig->ALV3);
        // CartTId keeps its numeric kind, and an absent BuyTime gives no date.
        QCOMPARE(device->kvd913DeviceConfig->cartTID, QJsonValue(12));
        QVERIFY(!device->kvd913DeviceConfig->buyTime);
        QVERIFY(device->kVD911Config->heartBeat.isNull());   // absent replaces the initial 0
        QCOMPARE(device->kVD911Config->timingTracking, QJsonValue(5));
    }

    // Nonzero numbers and JSON true give true, as does the text "1". The text "true" and null give
    // false.
    void filterLbs_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("filter");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << true;
        QTest::newRow("text 1") << R"("1")" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("text true") << R"("true")" << false;
        QTest::newRow("null") << "null" << false;
    }
    void filterLbs()
    {
        QFETCH(QString, value);
        QFETCH(bool, filter);
        // The value is spliced into {"FilterLbs":...} as raw JSON, so "true" with quotes is a text
        // and without them is a boolean.
        const auto device = read(QStringLiteral(R"({"FilterLbs":%1})").arg(value).toUtf8().constData());
        QVERIFY(device);
        QCOMPARE(device->filterLbs, filter);
        // An object without FilterLbs leaves the flag false.
        QVERIFY(!read("{}")->filterLbs);
    }

    void outDateMillisecondsAndSeconds()
    {
        // 13 digits are read as milliseconds and 10 as seconds, and both must give the same
        // instant.
        const auto milliseconds = read(R"({"OutDatetime":"/Date(1388534400000)/"})");
        const auto seconds = read(R"({"OutDatetime":"/Date(1388534400)/"})");
        QCOMPARE(milliseconds->outDatetime, QDateTime(QDate(2014, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(seconds->outDatetime, milliseconds->outDatetime);
    }

    // Each call hands out records of its own: a popup writing into one device leaves another untouched.
    void everyReadIsANewRecord()
    {
        const char *d = R"({"KVD007Device_Config":{"OverSpeed":"80"}})";
        const auto first = read(d);
        const auto second = read(d);
        // The change to the first device's family must not appear in the second, and the two
        // family pointers must differ.
        first->kVD007DeviceConfig->overSpeed = QStringLiteral("120");
        QCOMPARE(second->kVD007DeviceConfig->overSpeed, QJsonValue(QStringLiteral("80")));
        QVERIFY(first->kVD007DeviceConfig != second->kVD007DeviceConfig);
    }
};

VG_TEST(DeviceReadersTest)
#include "DeviceReadersTest.moc"
