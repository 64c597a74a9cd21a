#include "DeviceListQuery.h"

#include "HelperSettings.h"
#include "ServiceClient.h"
#include "SettingsKeys.h"

namespace DeviceListQuery {

QJsonObject parameters(int pageIndex, int pageSize, const QJsonValue &serialnumber, const QJsonValue &deviceName)
{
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

QString operationURL(bool obdOnly)
{
    const QString path = obdOnly ? QStringLiteral("Server/Mobileservice.asmx/GetODBDeviceList")
                                 : QStringLiteral("Server/Mobileservice.asmx/GetDeviceList");
    return ServiceClient::sharedClient().operationURL(path);
}

} // namespace DeviceListQuery
