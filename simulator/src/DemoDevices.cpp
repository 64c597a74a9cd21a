/*
 * Builds the simulator's device list on first use. Hand-written devices come first, from the demo
 * data's "Devices" section or the built-in file, and generated fleets under fixed root accounts
 * follow. Every generated value comes from a 64-bit seed through DemoGeo::mix, so each run yields
 * the same devices. of() keeps one instance as a child of the simulator, and every lookup calls
 * ensureBuilt first. Commands change a device through configChanges and heldSettings.
 * familyConfigs lays those changes over settings computed from the seed, and fix() derives the
 * current position from the motion kind and a seeded route.
 */
#include "DemoDevices.h"

#include "AspNetJson.h"
#include "DemoData.h"
#include "DemoGeo.h"
#include "ServiceSimulator.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QLoggingCategory>

#include <array>
#include <cmath>
#include <cstring>

Q_DECLARE_LOGGING_CATEGORY(lcSimulator)

namespace {
const QString kDevices = QStringLiteral("Devices");
const QString kDevicePassword = QStringLiteral("DevicePassword");
const QString k007 = QStringLiteral("KVD007Device_Config");
const QString k100 = QStringLiteral("KVD100Device_Config");
const QString k910 = QStringLiteral("KVD910Opt");
const QString k008 = QStringLiteral("KVD008_DeviceConfig");
const QString kHomeSafe = QStringLiteral("KVDHomeSafe");
const QString k911 = QStringLiteral("KVD911Config");
const QString k913 = QStringLiteral("KVD913Device_Config");

constexpr qint64 kHourMs = 3600000;
constexpr qint64 kDayMs = 24 * kHourMs;

// The generated fleets: the dealer's thousands and a small one outside its branch.
struct Fleet
{
    const char *root;
    int count;
    quint64 seed;
    int number;   // part of the serial numbers, keeps fleets apart
};
// Each fleet has its own seed, and its number goes into its serial and phone numbers so the two
// fleets never share one.
constexpr std::array kFleets{Fleet{"dealer", DemoDevices::kDealerFleet, 0xD1, 1}, Fleet{"otherdealer", 40, 0xD2, 2}};

// Family type ids with their share of a generated fleet (per cent).
constexpr std::array<std::pair<int, int>, 12> kTypeShares{{{2, 20}, {3, 10}, {4, 5}, {6, 5}, {7, 10}, {13, 15},
                                                           {16, 8}, {18, 7}, {20, 3}, {21, 10}, {33, 4}, {35, 3}}};

// kKinds and kIcons are indexed by the same kind, so the entries at one position belong together.
const std::array<const char *, 10> kKinds{"Truck", "Van", "Taxi", "Bus", "Sedan", "Pickup", "Coach", "Scooter",
                                          "Tanker", "Ambulance"};
const std::array<const char *, 10> kIcons{"truck", "van", "taxi", "bus", "sedan", "pickup", "coach", "scooter",
                                          "tanker", "ambulance"};
const std::array<const char *, 6> kAlarms{"Over speed", "Low battery", "Vibration", "Power cut", "SOS",
                                          "Left geofence"};

// Vehicle models of the demo vehicle data that OBD devices are fitted to.
struct Vehicle
{
    const char *brandId, *brandImg, *seriesId, *seriesName, *modelId, *modelName;
};
constexpr std::array kVehicles{
    Vehicle{"101", "aurora.png", "10101", "Aurora Breeze", "1010102", "Breeze 1.5L Automatic Comfort"},
    Vehicle{"101", "aurora.png", "10102", "Aurora Summit", "1010201", "Summit 2.0L 2WD Elite"},
    Vehicle{"102", "boreal.png", "10201", "Boreal Pixie", "1020102", "Pixie 1.2L Automatic"},
    Vehicle{"102", "boreal.png", "10202", "Boreal Voyager", "1020201", "Voyager 2.4L Automatic 7-seat"},
    Vehicle{"103", "cedar.png", "10301", "Cedar Ridge", "1030101", "Ridge 1.6T 2WD"},
    Vehicle{"104", "dune.png", "10401", "Dune Trekker", "1040101", "Trekker 2.5L Diesel 4WD"},
};

// Texts of thousands of generated devices are written in place: one allocation each, no QString::arg.
void putDigits(QChar *out, quint64 value, int width)
{
    // Digits are filled from the right, so only the lowest width digits are written; e.g. 12345 in
    // width 4 gives "2345".
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(char16_t(u'0' + value % 10));
}

void putLatin1(QChar *out, const char *text, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QLatin1Char(text[i]);
}

// prefix followed by value in width digits, zero-padded.
QString numbered(const char *prefix, quint64 value, int width)
{
    const qsizetype length = qsizetype(std::strlen(prefix));
    // Leaving the text uninitialized works because putLatin1 and putDigits together write every
    // one of the length + width characters.
    QString text(length + width, Qt::Uninitialized);
    putLatin1(text.data(), prefix, length);
    putDigits(text.data() + length, value, width);
    return text;
}

quint64 seedOf(const QString &text)
{
    // A 64-bit FNV-1a hash over the UTF-16 units gives each serial number a stable seed, so a
    // hand-written device gets the same computed settings and route on every run.
    quint64 hash = 0xcbf29ce484222325ull;   // FNV-1a
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// A day of the file in the local time of the machine, as the list shows it back.
qint64 dateMs(const QJsonValue &value, qint64 fallback)
{
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    // A missing or unparsable day gives the fallback; a valid one maps to local midnight.
    return date.isValid() ? date.startOfDay().toMSecsSinceEpoch() : fallback;
}

DemoDevice::Motion motionOf(const QString &text)
{
    if (text == QLatin1String("parked"))
        return DemoDevice::Motion::Parked;
    if (text == QLatin1String("offline"))
        return DemoDevice::Motion::Offline;
    if (text == QLatin1String("never"))
        return DemoDevice::Motion::Never;
    // Any other text, a missing "Motion" included, counts as driving.
    return DemoDevice::Motion::Driving;
}

QJsonValue textOrNull(const QString &text)
{
    // An empty phone number goes out as JSON null rather than an empty string.
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The families each type id carries settings for in the detail answer.
QStringList membersOfType(int typeId)
{
    switch (typeId) {
    case 2: case 7: case 16: return {k007};
    case 3: case 6: case 33: case 35: return {k008};
    case 4: return {kHomeSafe};
    case 13: return {k007, k910, k913};
    case 18: return {k007, k910};
    case 20: return {k007, k911};
    case 21: return {k007, k100, k913};
    // Unknown type ids carry no family, so familyConfigs reports every member as null and
    // setConfigValue refuses them all.
    default: return {};
    }
}
} // namespace

DemoDevices &DemoDevices::of(ServiceSimulator &simulator)
{
    // Only direct children are searched, so each simulator gets one DemoDevices, created on the
    // first call and reused after. The simulator owns it as QObject parent, and its current time
    // becomes the reference for every generated time.
    if (auto *existing = simulator.findChild<DemoDevices *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DemoDevices(simulator.data(), simulator.nowMs(), &simulator);
}

DemoDevices::DemoDevices(const DemoData &data, qint64 madeMs, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_madeMs(madeMs)
{
}

const QList<DemoDevice> &DemoDevices::all()
{
    ensureBuilt();
    return m_devices;
}

DemoDevice *DemoDevices::find(const QString &serialnumber)
{
    ensureBuilt();
    const auto found = m_bySerial.constFind(serialnumber);
    // The hash maps a serial number to an index into m_devices, and the stored device is returned
    // by pointer so callers change it in place.
    return found == m_bySerial.cend() ? nullptr : &m_devices[found.value()];
}

DemoDevice *DemoDevices::findByPhone(const QString &phone)
{
    ensureBuilt();
    // An empty phone would match every device without a number, so it finds nothing.
    if (phone.isEmpty())
        return nullptr;
    for (DemoDevice &device : m_devices) {
        if (device.TelPhoneNum == phone)
            return &device;
    }
    return nullptr;
}

bool DemoDevices::mayRead(const QString &session, const QString &serialnumber)
{
    const DemoDevice *device = find(serialnumber);
    // A session may read its own devices and those of any account below it; an empty session or an
    // unknown serial number reads nothing.
    return device && !session.isEmpty()
           && (device->LoginName == session || m_data.isBelow(device->LoginName, session));
}

QList<const DemoDevice *> DemoDevices::ownedBy(const QSet<QString> &owners)
{
    ensureBuilt();
    QList<const DemoDevice *> result;
    for (const DemoDevice &device : std::as_const(m_devices)) {
        if (owners.contains(device.LoginName))
            result.append(&device);
    }
    return result;
}

DemoFix DemoDevices::fix(const DemoDevice &device, qint64 nowMs) const
{
    DemoFix fix;
    switch (device.motion) {
    case DemoDevice::Motion::Never:
        // A device that was never located keeps located false and the other DemoFix defaults.
        return fix;
    case DemoDevice::Motion::Parked:
        // A parked tracker still reports its place every ten minutes.
        fix.located = true;
        fix.online = true;
        // Rounding down to whole multiples makes the fix time move in ten-minute steps and the
        // activity time in minutes: now 1,299,999 ms gives gpsMs 1,200,000 and activityMs
        // 1,260,000.
        fix.gpsMs = nowMs / 600000 * 600000;
        fix.activityMs = nowMs / 60000 * 60000;
        fix.lat = device.homeLat;
        fix.lng = device.homeLng;
        return fix;
    case DemoDevice::Motion::Driving:
    case DemoDevice::Motion::Offline: {
        const bool online = device.motion == DemoDevice::Motion::Driving;
        // An offline device's route stops at lastSeenMs, so it sits where it was last heard; a
        // lastSeenMs later than now is capped at now.
        const qint64 until = online ? nowMs : qMin(nowMs, device.lastSeenMs);
        const TracePoint point = route(device).lastSent(until);
        fix.located = true;
        fix.online = online;
        fix.gpsMs = point.ms;
        // Online, activity is now truncated to the second; offline, it is the last moment the
        // device was seen.
        fix.activityMs = online ? until / 1000 * 1000 : until;
        fix.lat = std::round(point.lat * 1e6) / 1e6;   // what a GPS receiver reports
        fix.lng = std::round(point.lng * 1e6) / 1e6;
        fix.speed = point.speed;
        fix.course = point.course;
        return fix;
    }
    }
    return fix;
}

TraceGenerator DemoDevices::route(const DemoDevice &device) const
{
    // The trace depends only on the seed and the home, so a second call gives the same route.
    return TraceGenerator(device.seed, device.homeLat, device.homeLng);
}

QString DemoDevices::addressAt(double lat, double lng)
{
    static const std::array<const char *, 16> streets{
        "Shennan Avenue", "Binhe Avenue", "Hongli Road", "Caitian Road", "Xinzhou Road", "Huaqiang Road",
        "Shenzhen Bay Road", "Keyuan Road", "Nanhai Avenue", "Beihuan Avenue", "Meilong Road", "Buji Road",
        "Longgang Avenue", "Bao'an Avenue", "Xiangmihu Road", "Qiaoxiang Road"};
    const double north = lat - DemoGeo::kCityLat;
    const double east = lng - DemoGeo::kCityLng;
    const char *district = "Futian";
    // The district comes from the offset to the city centre. 0.07 north and 0.06 east gives
    // Longgang, while 0.01 north and 0.04 east gives Luohu. The northern band is tested first, so
    // the east-west tests apply only south of it.
    if (north > 0.06)
        district = east > 0.05 ? "Longgang" : (east < -0.08 ? "Bao'an" : "Longhua");
    else if (east > 0.12)
        district = "Yantian";
    else if (east > 0.035)
        district = "Luohu";
    else if (east < -0.04)
        district = "Nanshan";
    // Streets change every grid block; house numbers every hundred metres or so.
    const quint64 block = DemoGeo::mix(quint64(qint64(std::floor(lat / 0.004))), quint64(qint64(std::floor(lng / 0.004))));
    // The street is the 0.004-degree cell's mix modulo 16, and floor keeps cells aligned for
    // negative coordinates too. The house number, 1 to 398, also mixes in a finer 0.001-degree
    // diagonal band.
    const int number = 1 + int(DemoGeo::mix(block, quint64(qint64(std::floor((lat + lng) / 0.001)))) % 398);
    return QStringLiteral("%1 %2, %3, Shenzhen")
        .arg(QString::number(number), QLatin1String(streets[block % streets.size()]), QLatin1String(district));
}

QStringList DemoDevices::familyMembers()
{
    // Every family member the detail answer knows, whether a device carries it or not.
    return {k007, k100, k910, k008, kHomeSafe, k911, k913};
}

QString DemoDevices::typeName(int typeId)
{
    switch (typeId) {
    case 2: return QStringLiteral("KVD007");
    case 3: return QStringLiteral("KVD008");
    case 4: return QStringLiteral("KVD006");
    case 6: return QStringLiteral("KVD200");
    case 7: return QStringLiteral("KVD201");
    case 13: return QStringLiteral("KVD606");
    case 16: return QStringLiteral("KVDNew006");
    case 18: return QStringLiteral("KVD202");
    case 20: return QStringLiteral("KVD911");
    case 21: return QStringLiteral("KVD302OBD");
    case 33: return QStringLiteral("KVD201A");
    case 35: return QStringLiteral("KVD202A");
    // Ids without a case get a name built from the number, e.g. 99 gives "KVD99".
    default: return QStringLiteral("KVD%1").arg(typeId);
    }
}

QJsonObject DemoDevices::familyConfigs(const DemoDevice &device) const
{
    const QStringList own = membersOfType(device.DeviceTypeID);
    QJsonObject configs;
    for (const QString &member : familyMembers()) {
        // Every family member appears in the answer, and those the device's type does not carry
        // are null.
        if (!own.contains(member)) {
            configs.insert(member, QJsonValue::Null);
            continue;
        }
        QJsonObject config = computedConfig(device, member);
        const QJsonObject changes = device.configChanges.value(member);
        // Stored changes override computed values key by key, and computed keys without a change
        // remain.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            config.insert(it.key(), it.value());
        if (member == k008)
            config.insert(QStringLiteral("IsFang"), device.gfWidth >= 1);   // armed follows the geofence
        configs.insert(member, config);
    }
    return configs;
}

bool DemoDevices::setConfigValue(const QString &serialnumber, const QString &familyMember, const QString &key,
                                 const QJsonValue &value)
{
    DemoDevice *device = find(serialnumber);
    // An unknown serial number is refused, and so is a family the device's type does not carry, so
    // no change lands on a family the detail answer shows as null.
    if (!device || !membersOfType(device->DeviceTypeID).contains(familyMember))
        return false;
    // The family's change object is created on first use, and a later value for the same key
    // replaces the earlier one.
    device->configChanges[familyMember].insert(key, value);
    return true;
}

QJsonObject DemoDevices::builtInFile()
{
    QFile file(QString::fromLatin1(kBuiltInFile));
    // The resource is read anew on each call, and an unreadable or non-object file gives an empty
    // object.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QString DemoDevices::builtInDevicePassword()
{
    return builtInFile().value(kDevicePassword).toString();
}

QString DemoDevices::devicePassword()
{
    ensureBuilt();
    return m_devicePassword;
}

bool DemoDevices::isDevicePassword(const QString &text)
{
    const QString password = devicePassword();
    // An empty configured password accepts nothing, not even an empty text.
    return !password.isEmpty() && text == password;
}

bool DemoDevices::holdSetting(const QString &serialnumber, const QString &operation, const QJsonObject &members)
{
    DemoDevice *device = find(serialnumber);
    if (!device)
        return false;
    // One held setting per operation: a second call replaces the members stored by the first.
    device->heldSettings.insert(operation, members);
    return true;
}

QJsonObject DemoDevices::heldSetting(const QString &serialnumber, const QString &operation)
{
    const DemoDevice *device = find(serialnumber);
    // An unknown serial number, or an operation never held, gives an empty object.
    return device ? device->heldSettings.value(operation) : QJsonObject();
}

QJsonObject DemoDevices::computedConfig(const DemoDevice &device, const QString &member) const
{
    // Each seeded value mixes the seed with its own salt, so the values vary independently between
    // devices yet stay fixed for each one.
    const quint64 s = device.seed;
    const QJsonValue sos = textOrNull(device.SOSPhoneNum);
    const QJsonValue serial = device.Serialnumber;
    if (member == k007) {
        static const std::array<const char *, 5> moves{"0", "30", "50", "100", "200"};
        // OverSpeed is 60 to 120 in steps of 10 (mix % 7 gives 0 to 6), MoveAlarm is one of five
        // thresholds and intervalTime is 10 to 60. The SOS number fills each number slot that is
        // used, and the unused ones are null.
        return QJsonObject{
            {QStringLiteral("Serialnumber"), serial},
            {QStringLiteral("SendSMSTelNo"), sos},
            {QStringLiteral("KeySOSCallNo"), sos},
            {QStringLiteral("KeySOSSMSNo"), sos},
            {QStringLiteral("Key1CallNo"), sos},
            {QStringLiteral("Key1SMSNo"), sos},
            {QStringLiteral("Key2CallNo"), QJsonValue::Null},
            {QStringLiteral("Key2SMSNo"), QJsonValue::Null},
            {QStringLiteral("Key3CallNo"), QJsonValue::Null},
            {QStringLiteral("Key3SMSNo"), QJsonValue::Null},
            {QStringLiteral("KeyAlarmSOS"), QStringLiteral("1")},
            {QStringLiteral("KeyAlarm1"), QStringLiteral("0")},
            {QStringLiteral("KeyAlarm2"), QStringLiteral("0")},
            {QStringLiteral("KeyAlarm3"), QStringLiteral("0")},
            {QStringLiteral("OverSpeed"), QString::number(60 + 10 * int(DemoGeo::mix(s, 71) % 7))},
            {QStringLiteral("MoveAlarm"), QLatin1String(moves[DemoGeo::mix(s, 72) % moves.size()])},
            {QStringLiteral("intervalTime"), QString::number(10 * (1 + int(DemoGeo::mix(s, 73) % 6)))},
            {QStringLiteral("ListenNum"), sos},
            {QStringLiteral("TimeZone"), QStringLiteral("8")},
            {QStringLiteral("Ans_Model"), QStringLiteral("0")},
            {QStringLiteral("GPSState"), 1},
        };
    }
    if (member == k008) {
        // SPEEDING ranges from 60 to 140 and VIBRATION from 1 to 5; Acc is true only while
        // driving, and IsFang follows the geofence width.
        return QJsonObject{
            {QStringLiteral("Serialnumber"), serial},
            {QStringLiteral("ListenNumber"), sos},
            {QStringLiteral("CenterNum"), sos},
            {QStringLiteral("VIBRATION"), QString::number(1 + int(DemoGeo::mix(s, 81) % 5))},
            {QStringLiteral("SPEEDING"), QString::number(60 + 10 * int(DemoGeo::mix(s, 82) % 9))},
            {QStringLiteral("TIMER"), QStringLiteral("60")},
            {QStringLiteral("SOSNum1"), sos},
            {QStringLiteral("SOSNum2"), QJsonValue::Null},
            {QStringLiteral("SOSNum3"), QJsonValue::Null},
            {QStringLiteral("SOSNum4"), sos},
            {QStringLiteral("MaxNum"), 4},
            {QStringLiteral("IsFang"), device.gfWidth >= 1},
            {QStringLiteral("Acc"), device.motion == DemoDevice::Motion::Driving},
            {QStringLiteral("IsEle"), 0},
            {QStringLiteral("AlarmType"), 0},
            {QStringLiteral("IsGPS"), true},
            {QStringLiteral("IsEleOpen"), 1},
        };
    }
    if (member == k100) {
        // Fixed limits apart from Dev_Mileage, which the seed puts between 20000 and 99999.
        return QJsonObject{
            {QStringLiteral("Serialnumber"), serial},
            {QStringLiteral("Co_MaxSpeed"), 120},
            {QStringLiteral("Co_MinSpeed"), 5},
            {QStringLiteral("Co_ContinTimeSpan"), 240},
            {QStringLiteral("Co_ContinTimeMin"), 20},
            {QStringLiteral("Co_ContinTimeHour"), 4},
            {QStringLiteral("Co_Gasoline"), true},
            {QStringLiteral("Co_Electric"), false},
            {QStringLiteral("Con_AccOpenSendTimeSpan"), 30},
            {QStringLiteral("Con_AccCloseSendTimeSpan"), 600},
            {QStringLiteral("Dev_Mileage"), 20000 + int(DemoGeo::mix(s, 101) % 80000)},
            {QStringLiteral("Vision"), QStringLiteral("V2.3.1")},
        };
    }
    if (member == k910) {
        // All fixed except Setting1_vol, which ranges from 3 to 7.
        return QJsonObject{
            {QStringLiteral("msg"), QStringLiteral("尊敬的客户，您反馈的信息正在处理,请稍后。")},
            {QStringLiteral("illegal_card_broadcast_choose"), 0},
            {QStringLiteral("broadcast_content"), QStringLiteral("您的卡非法，无法使用。")},
            {QStringLiteral("Setting1_vol"), 3 + int(DemoGeo::mix(s, 91) % 5)},
            {QStringLiteral("Setting2_speed"), 2},
            {QStringLiteral("setting3_mode"), 2},
            {QStringLiteral("setting4_radar"), 2},
            {QStringLiteral("setting5_overspeed"), 0},
            {QStringLiteral("setting6_sadjust"), 10},
            {QStringLiteral("Setting7_vauto"), 0},
            {QStringLiteral("Setting8_voice"), 2},
            {QStringLiteral("Setting9_breath"), 1},
            {QStringLiteral("Setting10_G"), 2},
            {QStringLiteral("Setting11_bright"), 3},
            {QStringLiteral("Setting12_FM"), 0},
            {QStringLiteral("Setting13"), 15},
            {QStringLiteral("Setting14"), 1},
            {QStringLiteral("location_save_period"), 30},
            {QStringLiteral("msg_get_period"), 300},
            {QStringLiteral("traffic_km"), 3},
            {QStringLiteral("traffic_dir"), 1},
            {QStringLiteral("Weather_"), 3},
            {QStringLiteral("data_type"), 1},
        };
    }
    if (member == kHomeSafe) {
        // Id is a seeded mix written as 16 zero-padded hex digits; DisarmStatus is "0" with a
        // geofence and "1" without one.
        return QJsonObject{
            {QStringLiteral("Id"), QStringLiteral("%1").arg(DemoGeo::mix(s, 121), 16, 16, QLatin1Char('0'))},
            {QStringLiteral("PhoneNumber"), sos},
            {QStringLiteral("TrigerType"), QStringLiteral("1")},
            {QStringLiteral("AlarmType"), QStringLiteral("2")},
            {QStringLiteral("DisarmStatus"), device.gfWidth >= 1 ? QStringLiteral("0") : QStringLiteral("1")},
            {QStringLiteral("Adminstrator1"), sos},
            {QStringLiteral("Adminstrator2"), QJsonValue::Null},
        };
    }
    if (member == k911) {
        // The last update position is the device's home.
        return QJsonObject{
            {QStringLiteral("Heart_beat"), 300},
            {QStringLiteral("Timing_tracking"), 60},
            {QStringLiteral("Vibrate_alarm"), 1},
            {QStringLiteral("LastUpdateLat"), device.homeLat},
            {QStringLiteral("LastUpdateLng"), device.homeLng},
            {QStringLiteral("LastUpdateVer"), QStringLiteral("V1.0.8")},
        };
    }
    if (member == k913) {
        // The seed picks one of the six vehicle models.
        const Vehicle &v = kVehicles[DemoGeo::mix(s, 131) % kVehicles.size()];
        static const char kVin[] = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789";
        QString vin = QStringLiteral("LVS");
        // sizeof kVin - 1 leaves out the terminating zero, so each of the 14 characters comes from
        // the 33 listed, and with the prefix the code is 17 long.
        for (int i = 0; i < 14; ++i)
            vin.append(QLatin1Char(kVin[DemoGeo::mix(s, 140 + i) % (sizeof kVin - 1)]));
        // CarCode ends in five seeded, zero-padded digits, and BuyTime lies 30 days before the
        // device's creation.
        return QJsonObject{
            {QStringLiteral("BrandId"), QLatin1String(v.brandId)},
            {QStringLiteral("BrandImg"), QLatin1String(v.brandImg)},
            {QStringLiteral("SeriesId"), QLatin1String(v.seriesId)},
            {QStringLiteral("SeriesName"), QLatin1String(v.seriesName)},
            {QStringLiteral("CartTId"), QLatin1String(v.modelId)},
            {QStringLiteral("CartTypeName"), QLatin1String(v.modelName)},
            {QStringLiteral("CarCode"), QStringLiteral("粤B·%1").arg(DemoGeo::mix(s, 132) % 100000, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("CarBodyCode"), vin},
            {QStringLiteral("BuyTime"), AspNetJson::date(device.createMs - 30 * kDayMs)},
            {QStringLiteral("Mil"), 10000 + int(DemoGeo::mix(s, 133) % 90000)},
            {QStringLiteral("AlV1"), true},
            {QStringLiteral("AlV2"), false},
            {QStringLiteral("AlV3"), true},
            {QStringLiteral("AlV4"), false},
        };
    }
    // A family without computed settings gives an empty object.
    return {};
}

void DemoDevices::ensureBuilt()
{
    // The flag is set before building, so the list is built exactly once and later calls return at
    // once.
    if (m_built)
        return;
    m_built = true;
    // Hand-written devices go first because generateFleet reads their owners to leave those
    // accounts out of the fleets.
    loadHandWritten();
    for (const Fleet &fleet : kFleets)
        generateFleet(QString::fromLatin1(fleet.root), fleet.count, fleet.seed, fleet.number);
    // The index is built after both sources; a serial number that repeats across them maps to the
    // later device, since insert replaces.
    m_bySerial.reserve(m_devices.size());
    for (qsizetype i = 0; i < m_devices.size(); ++i)
        m_bySerial.insert(m_devices.at(i).Serialnumber, i);
}

// Each entry carries the list row's members ("Serialnumber", "DeviceName", "DeviceTypeID", "TelPhoneNum", ...),
// the owner as "LoginName", the home as "Lat"/"Lng" with its "Address", "Motion" (driving, parked, offline with
// "OfflineHours", never), "CreateTime"/"OutTime" as yyyy-MM-dd, "GF_Width" for a fence armed at home, and
// "Config": family member -> the settings that differ from the computed ones.
void DemoDevices::loadHandWritten()
{
    // Each of the two sections falls back to the built-in file on its own, so a valid "Devices"
    // list with a missing password keeps the list and takes only the password.
    QJsonValue list = m_data.section(kDevices);
    QJsonValue password = m_data.section(kDevicePassword);
    if (!list.isArray() || !password.isString()) {
        const QJsonObject builtIn = builtInFile();
        if (!list.isArray())
            list = builtIn.value(kDevices);
        if (!password.isString())
            password = builtIn.value(kDevicePassword);
    }
    m_devicePassword = password.toString();
    QSet<QString> seen;
    for (const QJsonValue &entry : list.toArray()) {
        const QJsonObject o = entry.toObject();
        DemoDevice d;
        d.Serialnumber = AspNetJson::toText(o.value(QLatin1String("Serialnumber")));
        // Empty or repeated serial numbers are skipped with a warning, so the first entry for a
        // serial number wins.
        if (d.Serialnumber.isEmpty() || seen.contains(d.Serialnumber)) {
            qCWarning(lcSimulator) << "device without a serial number or listed twice:" << d.Serialnumber;
            continue;
        }
        seen.insert(d.Serialnumber);
        d.DeviceName = o.value(QLatin1String("DeviceName")).toString();
        d.LoginName = o.value(QLatin1String("LoginName")).toString();
        d.DeviceTypeID = AspNetJson::toInt(o.value(QLatin1String("DeviceTypeID")));
        d.TelPhoneNum = o.value(QLatin1String("TelPhoneNum")).toString();
        d.SOSPhoneNum = o.value(QLatin1String("SOSPhoneNum")).toString();
        d.DeviceIcon = o.value(QLatin1String("DeviceIcon")).toString();
        d.Address = o.value(QLatin1String("Address")).toString();
        d.AlarmStr = o.value(QLatin1String("AlarmStr")).toString();
        d.Electricity = o.value(QLatin1String("Electricity")).toInt(100);
        d.Signal = o.value(QLatin1String("Signal")).toInt(4);
        d.homeLat = o.value(QLatin1String("Lat")).toDouble(DemoGeo::kCityLat);
        d.homeLng = o.value(QLatin1String("Lng")).toDouble(DemoGeo::kCityLng);
        d.motion = motionOf(o.value(QLatin1String("Motion")).toString());
        // Without "OfflineHours" the device was last seen 24 hours before the list was made; 1.5
        // puts it 5,400,000 ms earlier.
        d.lastSeenMs = m_madeMs - qint64(o.value(QLatin1String("OfflineHours")).toDouble(24) * kHourMs);
        // Missing dates put creation a year before, and expiry a year after, the time the list was
        // made.
        d.createMs = dateMs(o.value(QLatin1String("CreateTime")), m_madeMs - 365 * kDayMs);
        d.outMs = dateMs(o.value(QLatin1String("OutTime")), m_madeMs + 365 * kDayMs);
        d.seed = seedOf(d.Serialnumber);
        d.gfWidth = o.value(QLatin1String("GF_Width")).toInt();
        // A hand-written geofence is centred on the home.
        d.gfLat = d.homeLat;
        d.gfLng = d.homeLng;
        const QJsonObject config = o.value(QLatin1String("Config")).toObject();
        // Config entries that are not objects become empty change sets.
        for (auto it = config.begin(); it != config.end(); ++it)
            d.configChanges.insert(it.key(), it.value().toObject());
        m_devices.append(d);
    }
}

void DemoDevices::generateFleet(const QString &root, int count, quint64 fleetSeed, int number)
{
    const std::optional<DemoData::Account> rootAccount = m_data.account(root);
    // A root account missing from the demo data, or a count of zero or less, generates nothing.
    if (!rootAccount || count <= 0)
        return;

    // Accounts that have hand-written devices keep just those.
    QSet<QString> handWritten;
    for (const DemoDevice &device : std::as_const(m_devices))
        handWritten.insert(device.LoginName);
    // The root is always owner 0, even when it has hand-written devices of its own; of its
    // descendants, only those without hand-written devices share the fleet.
    QList<DemoData::Account> owners{*rootAccount};
    for (const DemoData::Account &account : m_data.subordinates(root, true)) {
        if (!handWritten.contains(account.LoginName))
            owners.append(account);
    }

    // End users get one to three devices; the rest is shared by weight, the root taking what is left.
    QList<int> counts(owners.size(), 0);
    int left = count;
    int weights = 0;
    // First pass: end users (UserType 4 or more) take 1 to 3 devices each, never more than remain,
    // while other accounts only add their weight of 6, 3 or 2 for types 1, 2 and 3.
    for (qsizetype i = 1; i < owners.size(); ++i) {
        if (owners.at(i).UserType >= 4) {
            counts[i] = qMin(left, 1 + int(DemoGeo::mix(fleetSeed, quint64(i)) % 3));
            left -= counts[i];
        } else {
            weights += owners.at(i).UserType == 1 ? 6 : (owners.at(i).UserType == 2 ? 3 : 2);
        }
    }
    const int shared = left;
    weights += 8;   // the root's own weight
    for (qsizetype i = 1; i < owners.size(); ++i) {
        if (owners.at(i).UserType >= 4)
            continue;
        const int weight = owners.at(i).UserType == 1 ? 6 : (owners.at(i).UserType == 2 ? 3 : 2);
        // Integer shares of what the end users left, with the root weighing 8. E.g. 100 devices,
        // end users taking 2 and 3, one type-1 account: shared 95, weights 14, that account gets
        // 95*6/14 = 40.
        counts[i] = shared * weight / weights;
        left -= counts[i];
    }
    // The root takes the rest, 55 in that example, so the counts always add up to count and none
    // is negative.
    counts[0] = left;

    // Creation dates fall within 2000 days after this fixed UTC origin.
    const qint64 origin = QDate(2013, 1, 1).startOfDay(Qt::UTC).toMSecsSinceEpoch();
    m_devices.reserve(m_devices.size() + count);
    // index runs on across all owners, so the fleet's devices are numbered 1, 2, ... in their
    // serial numbers, names and phones.
    quint64 index = 0;
    for (qsizetype o = 0; o < owners.size(); ++o) {
        const DemoData::Account &owner = owners.at(o);
        for (int n = 0; n < counts.at(o); ++n, ++index) {
            const quint64 s = DemoGeo::mix(fleetSeed, 1000 + index);
            DemoDevice d;
            d.seed = s;
            // pick (0 to 99) walks the shares, which add up to 100. The type is set before
            // subtracting, so the loop stops on the right one: pick 25 gives 25-20 = 5, then 5-10
            // < 0, type 3. The serial number below for type 2, fleet 1 and index 0 is "87"
            // followed by "0210000000001".
            int pick = int(DemoGeo::mix(s, 1) % 100);
            for (const auto &[type, share] : kTypeShares) {
                d.DeviceTypeID = type;
                if ((pick -= share) < 0)
                    break;
            }
            // "87", the type id in two digits, the fleet's number and the index in eleven.
            d.Serialnumber = numbered("87", quint64(d.DeviceTypeID) * 100000000000ull
                                                + quint64(number) * 10000000000ull + index + 1, 13);
            const std::size_t kind = DemoGeo::mix(s, 2) % kKinds.size();
            // One device in ten is named after a number plate, and the others by kind and a
            // four-digit count.
            if (DemoGeo::mix(s, 3) % 10 == 0) {
                // A number plate: a province, a city letter, a dot and five characters.
                d.DeviceName = QStringLiteral("粤B·A0000");
                // Position 3 of the template gets a letter from A to Z, and positions 4 to 7 get
                // four seeded digits.
                d.DeviceName[3] = QChar(char16_t(u'A' + DemoGeo::mix(s, 4) % 26));
                putDigits(d.DeviceName.data() + 4, DemoGeo::mix(s, 5) % 10000, 4);
            } else {
                // numbered with value 0 gives e.g. "Truck00000"; its fifth-last character becomes
                // a space and the last four the count, so index 0 gives "Truck 0001", and counts
                // above 9999 keep their lowest four digits.
                d.DeviceName = numbered(kKinds[kind], 0, 5);
                d.DeviceName[d.DeviceName.size() - 5] = u' ';
                putDigits(d.DeviceName.data() + d.DeviceName.size() - 4, index + 1, 4);
            }
            d.LoginName = owner.LoginName;
            // One device in twenty has no SIM number, which findByPhone never matches. The others
            // get "14", the fleet number and the count in nine digits, e.g. "14100000001" for
            // fleet 1, index 0.
            if (DemoGeo::mix(s, 6) % 20 != 0)
                d.TelPhoneNum = numbered("14", quint64(number) * 100000000ull + index + 1, 9);
            d.SOSPhoneNum = owner.Phone;
            d.DeviceIcon = QLatin1String(kIcons[kind]);
            // Homes lie up to 0.16 degrees north or south and 0.28 east or west of the centre,
            // rounded to six decimals like a GPS fix.
            d.homeLat = DemoGeo::kCityLat + DemoGeo::between(s, 7, -0.16, 0.16);
            d.homeLng = DemoGeo::kCityLng + DemoGeo::between(s, 8, -0.28, 0.28);
            d.homeLat = std::round(d.homeLat * 1e6) / 1e6;
            d.homeLng = std::round(d.homeLng * 1e6) / 1e6;
            const double motion = DemoGeo::unit(s, 9);
            // Thresholds on the seeded unit value: below 0.65 driving, up to 0.80 parked, up to
            // 0.97 offline, and the rest never located.
            d.motion = motion < 0.65   ? DemoDevice::Motion::Driving
                       : motion < 0.80 ? DemoDevice::Motion::Parked
                       : motion < 0.97 ? DemoDevice::Motion::Offline
                                       : DemoDevice::Motion::Never;
            // Of the motion kinds, fix() reads this time only for offline devices.
            d.lastSeenMs = m_madeMs - qint64(DemoGeo::between(s, 10, 2, 480) * kHourMs);
            // Offline devices get 0 to 15 per cent battery, all others 20 to 100.
            d.Electricity = d.motion == DemoDevice::Motion::Offline ? int(DemoGeo::mix(s, 11) % 16)
                                                                    : 20 + int(DemoGeo::mix(s, 11) % 81);
            d.Signal = 1 + int(DemoGeo::mix(s, 12) % 5);
            // One device in twelve carries an alarm text.
            if (DemoGeo::mix(s, 13) % 12 == 0)
                d.AlarmStr = QLatin1String(kAlarms[DemoGeo::mix(s, 14) % kAlarms.size()]);
            d.createMs = origin + qint64(DemoGeo::mix(s, 15) % 2000) * kDayMs;
            // Expiry lies 2 to 21 whole years, of 365 days each, after creation.
            d.outMs = d.createMs + qint64(2 + DemoGeo::mix(s, 16) % 20) * 365 * kDayMs;
            // One device in ten gets a geofence centred on its home, with a width of 200, 300, 500
            // or 1000.
            if (DemoGeo::mix(s, 17) % 10 == 0) {
                static constexpr int kWidths[] = {200, 300, 500, 1000};
                d.gfWidth = kWidths[DemoGeo::mix(s, 18) % 4];
                d.gfLat = d.homeLat;
                d.gfLng = d.homeLng;
            }
            m_devices.append(std::move(d));
        }
    }
}
