/*
 * Builds the "SearchEDOGData" query: init takes the stored login name, and toJson writes every
 * field under the service's member names.
 */
#include "SpeedCameraRecords.h"

#include "HelperSettings.h"
#include "SettingsKeys.h"

EDogDataSearchOpt EDogDataSearchOpt::init()
{
    EDogDataSearchOpt opt;
    opt.loginName = Helper::readSettingsByKey(SettingsKeys::kLoginName).value_or(QString());
    return opt;
}

QJsonObject EDogDataSearchOpt::toJson() const
{
    // The key spellings must match the service exactly; the page fields go out as numbers.
    return QJsonObject{
        {QStringLiteral("Loginname"), loginName},
        {QStringLiteral("Name"), name},
        {QStringLiteral("PageIndex"), pageIndex},
        {QStringLiteral("PageSize"), pageSize},
        {QStringLiteral("MaxLat"), maxLat},
        {QStringLiteral("MaxLng"), maxLng},
        {QStringLiteral("MinLat"), minLat},
        {QStringLiteral("MinLng"), minLng},
    };
}
