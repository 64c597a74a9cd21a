/*
 * Registers six device operations on the simulator and answers them from DemoDevices: the device
 * list (all devices or OBD types only), one device's detail, a replayed trace, and arming or
 * disarming a geofence. Every handler checks the caller's login against the owner or the account
 * tree before answering. Positions are read through DemoDevices::fix at the simulator's present
 * time, so list, detail and arm agree on where a device stands. Refusals answer null, false or the
 * empty text rather than an error. Only arm and disarm change state, and they do it on the stored
 * DemoDevice.
 */
#include "DeviceOperations.h"

#include "AspNetJson.h"
#include "DemoDevices.h"
#include "DemoGeo.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace {
const QLatin1String kSerial("Serialnumber");

// The service writes the list's times as local texts, not as date texts.
QJsonValue listTime(qint64 ms, const QString &format = QStringLiteral("yyyy-MM-dd HH:mm:ss"))
{
    // The C locale keeps the digits and separators the same whatever the system locale; the time
    // is the local time of that moment.
    return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(ms), format);
}

double oneDecimal(double value)
{
    return std::round(value * 10) / 10;
}

// A filter member that is absent, null or the empty text filters nothing.
QString filterText(const QJsonValue &value)
{
    return AspNetJson::toText(value);
}

bool mayReadAccount(const DemoData &data, const QString &session, const QString &account)
{
    // An empty session sees nothing, not even an empty account; otherwise the account must be the
    // session itself or lie below it.
    return !session.isEmpty() && (account == session || data.isBelow(account, session));
}

// The position members are null while the device has no fix, but Speed and Course are still taken
// from the fix.
QJsonObject listRow(DemoDevices &devices, const DemoDevice &d, qint64 at)
{
    const DemoFix fix = devices.fix(d, at);
    const QJsonValue none(QJsonValue::Null);
    // A device standing at home shows the home's address; elsewhere the street of its position.
    const bool atHome = d.motion == DemoDevice::Motion::Parked && !d.Address.isEmpty();
    return QJsonObject{
        {QStringLiteral("DeviceIcon"), d.DeviceIcon},
        {kSerial, d.Serialnumber},
        {QStringLiteral("DeviecName"), d.DeviceName},   // so spelt by the service; the readers rely on it
        {QStringLiteral("Address"), !fix.located ? none : atHome ? d.Address : DemoDevices::addressAt(fix.lat, fix.lng)},
        {QStringLiteral("GpsTime"), fix.located ? listTime(fix.gpsMs) : none},
        {QStringLiteral("LastAcitivtyTime"), fix.located ? listTime(fix.activityMs) : none},
        {QStringLiteral("OutTime"), listTime(d.outMs, QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Lat"), fix.located ? QJsonValue(fix.lat) : none},
        {QStringLiteral("Lng"), fix.located ? QJsonValue(fix.lng) : none},
        {QStringLiteral("OffsetLat"), fix.located ? QJsonValue(DemoGeo::offsetLat(fix.lat)) : none},
        {QStringLiteral("OffsetLng"), fix.located ? QJsonValue(DemoGeo::offsetLng(fix.lng)) : none},
        {QStringLiteral("Speed"), oneDecimal(fix.speed)},
        {QStringLiteral("Course"), fix.course},
        {QStringLiteral("AlarmStr"), d.AlarmStr},
        {QStringLiteral("DeviceState"), d.outMs < at ? 1 : 0},
        {QStringLiteral("Electricity"), d.Electricity},
        {QStringLiteral("Signal"), d.Signal},
        {QStringLiteral("DeviceTypeID"), d.DeviceTypeID},
        {QStringLiteral("TelPhoneNum"), d.TelPhoneNum},
        {QStringLiteral("DeviceOnLineState"), fix.online ? 0 : 1},   // 1 is offline
    };
}

QJsonValue lastLocation(DemoDevices &devices, const DemoDevice &d, const DemoFix &fix)
{
    if (!fix.located)
        return QJsonValue::Null;
    // The odometer of the last month of driving on top of what the vehicle had when it was fitted.
    double mileageKm = double(10000 + d.seed % 50000);
    if (d.motion == DemoDevice::Motion::Driving || d.motion == DemoDevice::Motion::Offline)
        mileageKm += devices.route(d).distanceMetres(qMax(d.createMs, fix.gpsMs - 30 * 86400000LL), fix.gpsMs) / 1000;
    return QJsonObject{
        {QStringLiteral("SerialNumber"), d.Serialnumber},
        {QStringLiteral("LocationType"), 1},
        {QStringLiteral("LastActivityTime"), AspNetJson::date(fix.activityMs)},
        {QStringLiteral("GpsTime"), AspNetJson::date(fix.gpsMs)},
        {QStringLiteral("Lat"), fix.lat},
        {QStringLiteral("Lng"), fix.lng},
        {QStringLiteral("OffsetLat"), DemoGeo::offsetLat(fix.lat)},
        {QStringLiteral("OffsetLng"), DemoGeo::offsetLng(fix.lng)},
        {QStringLiteral("Blat"), DemoGeo::secondLat(fix.lat)},   // lower-case l, as the service writes it
        {QStringLiteral("BLng"), DemoGeo::secondLng(fix.lng)},
        {QStringLiteral("Speed"), oneDecimal(fix.speed)},
        {QStringLiteral("Source"), 1},
        {QStringLiteral("Electricity"), d.Electricity},
        {QStringLiteral("Signal"), d.Signal},
        {QStringLiteral("State"), fix.speed > 0 ? 1 : 0},
        {QStringLiteral("AlarmType"), d.AlarmStr.isEmpty() ? 0 : 1},
        {QStringLiteral("Altitude"), 10 + int(d.seed % 60)},
        {QStringLiteral("HDOP"), 0.9},
        {QStringLiteral("Mileage"), std::round(mileageKm)},
    };
}

} // namespace

// Each handler captures the simulator by reference, so the simulator must outlive its registered
// operations. The operation names keep the service's spellings ("ODB", "Detial").
void DeviceOperations::install(ServiceSimulator &simulator)
{
    simulator.addOperation(QStringLiteral("GetDeviceList"), [&simulator](const ServiceSimulator::Call &call) {
        return deviceList(simulator, call, false);
    });
    simulator.addOperation(QStringLiteral("GetODBDeviceList"), [&simulator](const ServiceSimulator::Call &call) {
        return deviceList(simulator, call, true);
    });
    simulator.addOperation(QStringLiteral("GetDeviceDetial"), [&simulator](const ServiceSimulator::Call &call) {
        return deviceDetail(simulator, call);
    });
    simulator.addOperation(QStringLiteral("GetDeviceTraceDataStr"), [&simulator](const ServiceSimulator::Call &call) {
        return trace(simulator, call);
    });
    simulator.addOperation(QStringLiteral("SheFang"), [&simulator](const ServiceSimulator::Call &call) {
        return arm(simulator, call);
    });
    simulator.addOperation(QStringLiteral("CheFang"), [&simulator](const ServiceSimulator::Call &call) {
        return disarm(simulator, call);
    });
}

QJsonValue DeviceOperations::deviceList(ServiceSimulator &simulator, const ServiceSimulator::Call &call, bool obdOnly)
{
    // The filters live in "Opt"; a missing Opt gives an empty object, so nothing is filtered and
    // the caller's own devices are listed.
    const QJsonObject opt = call.body().value(QLatin1String("Opt")).toObject();
    QString account = filterText(opt.value(QLatin1String("LoginName")));
    // An empty LoginName filter means the caller's own account.
    if (account.isEmpty())
        account = call.loginName;
    const QString serial = filterText(opt.value(kSerial));
    const QString name = filterText(opt.value(QLatin1String("DeviceName")));
    // A type of 0 matches every type.
    const int type = AspNetJson::toInt(opt.value(QLatin1String("DeviceType")));

    QList<const DemoDevice *> found;
    DemoDevices &devices = DemoDevices::of(simulator);
    // A caller who may not read the account gets total 0 and no rows, not an error.
    if (mayReadAccount(simulator.data(), call.loginName, account)) {
        QSet<QString> owners{account};
        // With IncludLow, the accounts returned by subordinates(account, true) are added to the
        // owners.
        if (AspNetJson::toBool(opt.value(QLatin1String("IncludLow")))) {
            for (const DemoData::Account &below : simulator.data().subordinates(account, true))
                owners.insert(below.LoginName);
        }
        for (const DemoDevice *device : devices.ownedBy(owners)) {
            // The serial must match exactly; the name matches as a case-insensitive substring.
            if ((obdOnly && !DemoDevices::isObd(device->DeviceTypeID)) || (type != 0 && device->DeviceTypeID != type)
                || (!serial.isEmpty() && device->Serialnumber != serial)
                || (!name.isEmpty() && !device->DeviceName.contains(name, Qt::CaseInsensitive)))
                continue;
            found.append(device);
        }
    }

    // Pages count from 1 (0 or less asks for the first); a page size of 0 or less gives every row.
    const int pageSize = AspNetJson::toInt(opt.value(QLatin1String("PageSize")));
    const qsizetype pageIndex = qMax(1, AspNetJson::toInt(opt.value(QLatin1String("PageIndex")), 1));
    // For example, 23 matches with page size 10: page 3 gives rows 20 to 22, and page 5 is clamped
    // to an empty page while total stays 23. An absent PageIndex counts as 1.
    const qsizetype first = pageSize > 0 ? qMin(found.size(), (pageIndex - 1) * pageSize) : 0;
    const qsizetype last = pageSize > 0 ? qMin(found.size(), first + pageSize) : found.size();
    // One moment for every row, so all the fixes of a page are taken at the same time.
    const qint64 at = simulator.nowMs();
    QJsonArray rows;
    for (qsizetype i = first; i < last; ++i)
        rows.append(listRow(devices, *found.at(i), at));
    return QJsonObject{{QStringLiteral("total"), qint64(found.size())}, {QStringLiteral("rows"), rows}};
}

QJsonValue DeviceOperations::deviceDetail(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    // The detail reads "SerialNumber" with a capital N, unlike the list's "Serialnumber".
    const QString serial = AspNetJson::toText(call.body().value(QLatin1String("SerialNumber")));
    DemoDevices &devices = DemoDevices::of(simulator);
    // find is dereferenced only after mayRead has accepted the serial.
    if (!devices.mayRead(call.loginName, serial))
        return QJsonValue::Null;
    const DemoDevice &d = *devices.find(serial);
    const qint64 at = simulator.nowMs();
    const DemoFix fix = devices.fix(d, at);
    const bool armed = d.gfWidth >= 1;
    // An owner account that cannot be found gives an empty Path.
    const std::optional<DemoData::Account> owner = simulator.data().account(d.LoginName);

    QJsonObject detail{
        {QStringLiteral("SerialNumber"), d.Serialnumber},
        {QStringLiteral("DeviceName"), d.DeviceName},
        {QStringLiteral("DeviceTypeStr"), DemoDevices::typeName(d.DeviceTypeID)},
        {QStringLiteral("UseLoginNamer"), d.LoginName},
        {QStringLiteral("DeviceState"), d.outMs < at ? 1 : 0},
        {QStringLiteral("DeviceIcon"), d.DeviceIcon},
        {QStringLiteral("PublicLocation"), 0},
        {QStringLiteral("Path"), owner ? owner->Path : QString()},
        {QStringLiteral("DeviceTypeID"), d.DeviceTypeID},
        {QStringLiteral("GeofenceCount"), armed ? 1 : 0},
        {QStringLiteral("FilterLbs"), false},
        {QStringLiteral("DeviceImage"), QString()},
        {QStringLiteral("TelPhoneNum"), d.TelPhoneNum},
        {QStringLiteral("SOSPhoneNum"), d.SOSPhoneNum},
        {QStringLiteral("CreateTime"), AspNetJson::date(d.createMs)},
        {QStringLiteral("OutDatetime"), AspNetJson::date(d.outMs)},
        {QStringLiteral("ActivityTime"), AspNetJson::date(fix.located ? fix.activityMs : d.createMs)},
        {QStringLiteral("LastLocation"), lastLocation(devices, d, fix)},
        {QStringLiteral("GF_Width"), armed ? d.gfWidth : 0},
        {QStringLiteral("GF_Lat"), d.gfLat},
        {QStringLiteral("GF_Lng"), d.gfLng},
        {QStringLiteral("GF_B_Lat"), DemoGeo::secondLat(d.gfLat)},
        {QStringLiteral("GF_B_Lng"), DemoGeo::secondLng(d.gfLng)},
        {QStringLiteral("GF_Offset_Lat"), DemoGeo::offsetLat(d.gfLat)},
        {QStringLiteral("GF_Offset_Lng"), DemoGeo::offsetLng(d.gfLng)},
    };
    const QJsonObject configs = devices.familyConfigs(d);
    // The family objects are inserted last, so a member with the same key as an earlier field
    // replaces it.
    for (auto it = configs.begin(); it != configs.end(); ++it)
        detail.insert(it.key(), it.value());
    return detail;
}

QJsonValue DeviceOperations::trace(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    const QJsonObject body = call.body();
    // "Sreialnumber": so spelt by the service.
    const QString serial = AspNetJson::toText(body.value(QLatin1String("Sreialnumber")));
    // A missing or unreadable time gives no value, and the answer is then the empty text.
    const std::optional<qint64> start = AspNetJson::localTime(body.value(QLatin1String("StartTime")));
    const std::optional<qint64> end = AspNetJson::localTime(body.value(QLatin1String("EndTime")));
    DemoDevices &devices = DemoDevices::of(simulator);
    // Every way of having nothing to replay answers as a device that did not move.
    const QJsonValue nothing{QString()};
    if (!start || !end || !devices.mayRead(call.loginName, serial))
        return nothing;
    const DemoDevice &d = *devices.find(serial);
    // Parked and never-located devices have no route to replay.
    if (d.motion != DemoDevice::Motion::Driving && d.motion != DemoDevice::Motion::Offline)
        return nothing;

    const qint64 from = qMax(*start, d.createMs);
    const qint64 now = simulator.nowMs();
    // The window starts no earlier than creation and ends no later than now; an offline device
    // also stops at lastSeenMs. For example, a device silent for 3 hours, asked up to now, replays
    // until 3 hours ago.
    const qint64 until = qMin(*end, d.motion == DemoDevice::Motion::Offline ? qMin(now, d.lastSeenMs) : now);
    // The number of points is capped at kMaxTracePoints.
    const QList<TracePoint> points = devices.route(d).points(from, until, kMaxTracePoints);
    if (points.isEmpty())
        return nothing;
    return QString::fromLatin1(TraceGenerator::traceText(
        points, [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc(); }));
}

QJsonValue DeviceOperations::arm(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    const QJsonObject body = call.body();
    const QString serial = AspNetJson::toText(body.value(kSerial));
    // This operation spells the member "width" in lower case.
    const int width = AspNetJson::toInt(body.value(QLatin1String("width")));
    DemoDevices &devices = DemoDevices::of(simulator);
    // A fence needs a radius and a place to stand around: a width below 1 m, or a device that never sent a
    // position, is refused rather than stored as armed.
    if (width < 1 || !devices.mayRead(call.loginName, serial))
        return false;
    DemoDevice &d = *devices.find(serial);
    // The fence is centred on where the device stands now.
    const DemoFix fix = devices.fix(d, simulator.nowMs());
    if (!fix.located)
        return false;
    // Only the plain pair is stored; the detail derives the display and second pairs from it.
    d.gfWidth = width;
    d.gfLat = fix.lat;
    d.gfLng = fix.lng;
    return true;
}

QJsonValue DeviceOperations::disarm(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    const QString serial = AspNetJson::toText(call.body().value(kSerial));
    DemoDevices &devices = DemoDevices::of(simulator);
    if (!devices.mayRead(call.loginName, serial))
        return false;
    // Only the width is cleared; the old centre stays and the detail keeps showing it.
    devices.find(serial)->gfWidth = 0;
    return true;
}
