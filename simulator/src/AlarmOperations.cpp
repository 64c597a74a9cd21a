/*
 * Builds alarm reports when asked rather than storing them. alarmsOf derives each device's
 * schedule from a seed of its serial number and the simulator's anchor time, and alarmRow turns
 * one scheduled alarm into the JSON row the service returns. searchAlarms works out which account
 * and devices the caller may see, generates their alarms, filters them by type and time, sorts
 * them newest first and pages them through ReportQuery. install registers searchAlarms with a
 * lambda that holds the simulator by reference, so the simulator must outlive that handler.
 */
#include "AlarmOperations.h"

#include "AspNetJson.h"
#include "DemoGeo.h"
#include "DemoPictures.h"
#include "ReportQuery.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {
constexpr qint64 kHour = 3600 * 1000;
constexpr int kRounds = 2;   // occurrences of each type per device

struct Alarm
{
    qint64 timeMs;
    int typeIndex;
    int round;
    const ReportQuery::Device *device;
};

// Spread over the 20 days before the anchor; the jitter keeps two devices' alarms apart.
QList<Alarm> alarmsOf(const ReportQuery::Device &device, qint64 anchorMs)
{
    const quint32 seed = DemoPictures::seedOf(device.serialNumber);
    const qsizetype types = AlarmOperations::alarmTypes().size();
    // Gaps between successive alarms: with 14 types and kRounds 2 there are 28 alarms, so 20 days
    // (1,728,000,000 ms) / 28 gives 61,714,285 ms, about 17.1 hours.
    const qint64 spacing = 20 * 24 * kHour / (types * kRounds);
    QList<Alarm> alarms;
    alarms.reserve(types * kRounds);
    for (int i = 0; i < types * kRounds; ++i) {
        // The jitter is a shifted seed taken modulo 3600 seconds, so it never reaches a full hour.
        const qint64 jitter = qint64((seed >> (i % 16)) % 3600) * 1000;
        // Alarm i=0 is the newest and is at least an hour before the anchor. Because (i + seed) %
        // types runs through 28 consecutive values, every type index appears exactly kRounds
        // times. round is 0 for the first 14 alarms and 1 for the rest.
        alarms.append({anchorMs - kHour - i * spacing - jitter, int((i + seed) % types), i / int(types), &device});
    }
    return alarms;
}

QJsonObject alarmRow(const Alarm &alarm)
{
    const ReportQuery::Device &device = *alarm.device;
    // Mixing in the type and round gives the two occurrences of one type different positions and
    // readings.
    const quint32 seed = DemoPictures::seedOf(device.serialNumber) + quint32(alarm.typeIndex * 31 + alarm.round);
    const AlarmOperations::AlarmType &type = AlarmOperations::alarmTypes().at(alarm.typeIndex);
    // (seed % 200 - 100) / 10000 moves the fix by between -0.01 and +0.0099 degrees; for example
    // seed % 200 = 150 gives +0.005.
    const double lat = DemoGeo::rounded(device.lat + (int(seed % 200) - 100) / 10000.0);
    const double lng = DemoGeo::rounded(device.lng + (int((seed >> 8) % 200) - 100) / 10000.0);
    // Code 7 is the over-speed entry in alarmTypes, so its speed falls in 95 to 134 while other
    // types stay in 0 to 29. Likewise code 2, low battery, reports electricity 8 instead of 40 to
    // 100.
    const bool overSpeed = type.code == 7;
    return QJsonObject{
        {QStringLiteral("_id"), ReportQuery::objectId(DemoPictures::seedOf(device.serialNumber), quint64(alarm.timeMs))},
        {QStringLiteral("Serialnumber"), device.serialNumber},
        {QStringLiteral("LocationType"), 1},
        {QStringLiteral("GpsTime"), AspNetJson::date(alarm.timeMs)},
        {QStringLiteral("Lat"), lat},
        {QStringLiteral("Lng"), lng},
        {QStringLiteral("Speed"), overSpeed ? 95 + int(seed % 40) : int(seed % 30)},
        {QStringLiteral("Source"), 1},
        {QStringLiteral("Electricity"), type.code == 2 ? 8 : 40 + int(seed % 61)},
        {QStringLiteral("Signal"), 50 + int((seed >> 4) % 51)},
        {QStringLiteral("State"), 1},
        {QStringLiteral("AlarmType"), type.code},
        {QStringLiteral("Altitude"), 10 + int((seed >> 6) % 40)},
        {QStringLiteral("HDOP"), 0.8 + ((seed >> 3) % 10) / 10.0},
        {QStringLiteral("AlarmTypeStr"), QString::fromUtf8(type.text)},
    };
}

QJsonValue searchAlarms(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    const QJsonObject body = call.body();
    QString account = AspNetJson::toText(body.value(QLatin1String("LoginName")));
    // If LoginName is missing or blank, the caller's own account is searched.
    if (account.isEmpty())
        account = call.loginName;
    const DemoData &data = simulator.data();
    // Another account may be searched only if it lies below the caller; otherwise the answer is an
    // empty page.
    if (account != call.loginName && !data.isBelow(account, call.loginName))
        return ReportQuery::page(0, {});

    QList<ReportQuery::Device> devices;
    const QString serial = AspNetJson::toText(body.value(QLatin1String("Serialnumber")));
    // With no serial, every device of the account is searched. A named device is looked up as the
    // caller sees it and is kept only if its owner is the account or lies below it.
    if (serial.isEmpty()) {
        devices = ReportQuery::devicesOf(simulator, account);
    } else if (const std::optional<ReportQuery::Device> device = ReportQuery::device(simulator, call.loginName, serial);
               device && (device->owner == account || data.isBelow(device->owner, account))) {
        devices.append(*device);
    }

    const QJsonValue typeFilter = body.value(QLatin1String("AlarmType"));
    // If AlarmType is missing, null or blank, every type matches. A text that is not a number
    // falls back to -1, which matches no code.
    const bool anyType = AspNetJson::toText(typeFilter).trimmed().isEmpty();
    const int wantedType = AspNetJson::toInt(typeFilter, -1);
    const std::optional<QDateTime> start = ReportQuery::requestTime(body.value(QLatin1String("StartTime")));
    const std::optional<QDateTime> end = ReportQuery::requestTime(body.value(QLatin1String("EndTime")));

    QList<Alarm> found;
    for (const ReportQuery::Device &device : std::as_const(devices)) {
        for (const Alarm &alarm : alarmsOf(device, simulator.anchorMs())) {
            if (!anyType && AlarmOperations::alarmTypes().at(alarm.typeIndex).code != wantedType)
                continue;
            // Both bounds are inclusive, and an absent bound (nullopt) leaves that side open.
            if ((start && alarm.timeMs < start->toMSecsSinceEpoch()) || (end && alarm.timeMs > end->toMSecsSinceEpoch()))
                continue;
            found.append(alarm);
        }
    }
    // Ties in time are ordered by serial number, so pages split the same way on every request.
    std::sort(found.begin(), found.end(), [](const Alarm &a, const Alarm &b) {
        return a.timeMs != b.timeMs ? a.timeMs > b.timeMs : a.device->serialNumber < b.device->serialNumber;
    });

    // The window is taken over all matches, and only the rows of that page are built; the page
    // total reports every match.
    const ReportQuery::Window window = ReportQuery::window(body.value(QLatin1String("PageIndex")),
                                                           body.value(QLatin1String("PageSize")), found.size());
    QJsonArray rows;
    for (qsizetype i = window.first; i < window.first + window.count; ++i)
        rows.append(alarmRow(found.at(i)));
    return ReportQuery::page(found.size(), rows);
}
} // namespace

// The static list is built once, on the first call. Its order is what typeIndex refers to.
const QList<AlarmOperations::AlarmType> &AlarmOperations::alarmTypes()
{
    static const QList<AlarmType> types{
        {1, "SOS alarm"},           {2, "Low battery alarm"},    {3, "Power cut alarm"},
        {4, "Vibration alarm"},     {5, "Geofence exit alarm"},  {6, "Geofence entry alarm"},
        {7, "Over-speed alarm"},    {8, "Movement alarm"},       {9, "Door open alarm"},
        {10, "Ignition on alarm"},  {11, "Collision alarm"},     {12, "Fatigue driving alarm"},
        {13, "Engine fault alarm"}, {14, "Tow alarm"},
    };
    return types;
}

void AlarmOperations::install(ServiceSimulator &simulator)
{
    // The lambda holds the simulator by reference.
    simulator.addOperation(QStringLiteral("Rep_SearchAlarm"),
                           [&simulator](const ServiceSimulator::Call &call) { return searchAlarms(simulator, call); });
}
