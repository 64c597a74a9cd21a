/*
 * Turns a device record into display rows for the two information screens, each a string-table key
 * with a formatted value. A null record or a missing last location reads as a default
 * LastLocation, so every row is still produced, with empty or default values.
 */
#include "DeviceInfoRows.h"

#include "LocalDates.h"
#include "Texts.h"
#include "ValueKinds.h"

namespace DeviceInfoRows {

namespace {

const LastLocation &lastLocationOf(const Device *device)
{
    // The default is static, so the returned reference outlives the call.
    static const LastLocation none;
    return device && device->lastLocation ? *device->lastLocation : none;
}

QString dateText(const std::optional<QDateTime> &date)
{
    // Empty when there is no date or the formatter gives none.
    return Tool::stringFromDate(date).value_or(QString());
}

} // namespace

QString decimal(double value)
{
    // Example: 22.5432109 gives "22.5432", and 120.0 gives "120".
    return QString::number(value, 'g', 6);
}

QString percent(const QJsonValue &value)
{
    // Example: 85 gives "85%".
    return QString::number(ValueKinds::integer(value)) + QLatin1Char('%');
}

QList<Row> basic(const Device *device)
{
    const LastLocation &last = lastLocationOf(device);
    return {
        {QStringLiteral("serialnumber"), device ? ValueKinds::display(device->serialNumber) : QString()},
        {QStringLiteral("device_name"), device ? ValueKinds::display(device->deviceName) : QString()},
        {QStringLiteral("alarm_status"), ValueKinds::display(last.alarmType)},
        {QStringLiteral("battery"), percent(last.electricity)},
        {QStringLiteral("signal"), percent(last.signal)},
        {QStringLiteral("device_out_date_time"), device ? dateText(device->outDatetime) : QString()},
    };
}

QList<Row> location(const Device *device)
{
    const LastLocation &last = lastLocationOf(device);
    return {
        {QStringLiteral("gps_location_time"), dateText(last.gpsTime)},
        {QStringLiteral("last_online_time"), dateText(last.lastActivityTime)},
        {QStringLiteral("rectify_lat"), decimal(ValueKinds::real(last.offSetLat))},
        {QStringLiteral("rectify_lng"), decimal(ValueKinds::real(last.offSetLng))},
        {QStringLiteral("run_speed"), Texts::text(QStringLiteral("km_h_format")).arg(decimal(ValueKinds::real(last.speed)))},
    };
}

} // namespace DeviceInfoRows
