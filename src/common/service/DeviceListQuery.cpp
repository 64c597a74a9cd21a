/*
 * Builds the device list request: its parameter object, the operation name and address, and the
 * key that identifies a row across pages. parameters reads the login name from the settings on
 * every call.
 */
#include "DeviceListQuery.h"

#include "DeviceListRecords.h"
#include "HelperSettings.h"
#include "ServiceRequest.h"
#include "SettingsKeys.h"
#include "ValueKinds.h"

namespace DeviceListQuery {

QJsonObject parameters(int pageIndex, int pageSize, const QJsonValue &serialnumber, const QJsonValue &deviceName)
{
    // A missing login setting goes out as JSON null, not as an empty text.
    const std::optional<QString> loginName = Helper::readSettingsByKey(SettingsKeys::kLoginName);
    const QJsonObject opt{
        {QStringLiteral("LoginName"), loginName ? QJsonValue(*loginName) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("IncludLow"), true},   // so spelt by the service
        {QStringLiteral("PageIndex"), pageIndex},
        {QStringLiteral("PageSize"), pageSize},
        {QStringLiteral("Serialnumber"), serialnumber},
        {QStringLiteral("DeviceName"), deviceName},
        {QStringLiteral("DeviceType"), 0},
    };
    return QJsonObject{{QStringLiteral("Opt"), opt}};
}

QString operation(bool obdOnly)
{
    return obdOnly ? QStringLiteral("GetODBDeviceList") : QStringLiteral("GetDeviceList");
}

QString operationURL(bool obdOnly)
{
    return ServiceRequest::operationURL(operation(obdOnly));
}

QString rowKey(const MobileDeviceAndLocation &device)
{
    // A numeric serial becomes its 15-digit text; a null or absent serial gives the empty text, so
    // all such rows share one key.
    return ValueKinds::display(device.Serialnumber);
}

} // namespace DeviceListQuery
