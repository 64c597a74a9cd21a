/*
 * Builds the table once, on the first call to entries(), as a function-local static, and answers
 * lookups by scanning it in order. find hands out pointers into that list, which stay valid for
 * the rest of the program since the list is never changed afterwards.
 */
#include "ScreenTable.h"

namespace ScreenTable {

const QList<ScreenEntry> &entries()
{
    using namespace ScreenName;
    using namespace ScreenArg;
    // Entries may share a title key: VehicleOBDVC and DeviceOBDVC both use "obd", and
    // ProductManualVC and ProductUseVC both use "product_manual", so their placeholders show the
    // same title. An empty key list makes any argument passed draw a warning from
    // ScreenFactory::create.
    static const QList<ScreenEntry> table{
        // The shell's own.
        {kMainMenuVC, {kNibName}, QStringLiteral("home_page")},
        {kDeviceListVC, {kNibName, kIsDeviceDetail, kSelectType, kDeviceDelegate, kIsSIMBalance},
         QStringLiteral("device_list")},
        {kUsersVC, {}, QStringLiteral("user_list")},
        {kUserInfoVC, {kLoginName}, QStringLiteral("user_info")},
        {kSettingVC, {kStyle}, QStringLiteral("app_setting")},
        {kAboutVCViewController, {}, QStringLiteral("about")},
        {kMoreAppVC, {}, QStringLiteral("more_app")},
        {kProductManualVC, {}, QStringLiteral("product_manual")},
        {kProductUseVC, {kProductManualType}, QStringLiteral("product_manual")},
        // Map, tracking and places.
        {kOnlineTrackVC, {kNibName, kCurrentModel, kIsShowTrack}, QStringLiteral("online_monitoring")},
        {kElectricRailVC, {kDeviceInfo}, QStringLiteral("e_rail")},
        {kNearSearchVC, {}, QStringLiteral("nearby_search")},
        {kNavigationOptVC, {}, QStringLiteral("route_planning")},
        {kCloudDogTV, {kIsCloudDog}, QStringLiteral("clouddog")},
        // Device operations.
        {kDeviceDetailVC, {kStyle, kDeviceInfo}, QStringLiteral("device_detail")},
        {kSecuritySettingVC, {kDeviceInfo}, QStringLiteral("security")},
        // Messages and reports.
        {kDeviceWarningVC, {kNibName}, QStringLiteral("device_alarm")},
        {kMessageInfoVC, {kCurrentRelativeUser, kToolBarHidden}, QStringLiteral("message")},
        {kAlarmDetailInfoVC, {kAlarmInfo}, QStringLiteral("alarm_detail")},
        {kVehicleOBDVC, {kDeviceInfo}, QStringLiteral("obd")},
        {kVehicleExamineVC, {kSerialNumber}, QStringLiteral("physical_examination")},
        {kVehicleModelVC, {kDeviceDetail}, QStringLiteral("vehicle_record")},
        {kDriveRecordVC, {kSerialNumber}, QStringLiteral("drive_record")},
        {kJourneyStatisticsVC, {kDeviceDetail}, QStringLiteral("journey_ statistics")},
        {kMobileCartHistoreVC, {kTelPhoneNum}, QStringLiteral("tel_expenses_list")},
        {kDeviceOBDVC, {kSerialNumber}, QStringLiteral("obd")},
        {kOBDDeviceListVC, {}, QStringLiteral("obd_info_list")},
        {kVehicleModelSettingVC, {kDeviceDetail}, QStringLiteral("car_type")},
    };
    return table;
}

const ScreenEntry *find(const QString &name)
{
    // The first entry whose name matches exactly, case included, is returned.
    for (const ScreenEntry &entry : entries()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

QStringList unknownArguments(const ScreenEntry &entry, const QVariantMap &args)
{
    QStringList unknown;
    // Example: UserInfoVC lists only loginName, so args {loginName, style} give ["style"], and
    // empty args give an empty list. Keys are compared case-sensitively.
    for (auto it = args.keyBegin(); it != args.keyEnd(); ++it) {
        if (!entry.argumentKeys.contains(*it))
            unknown.append(*it);
    }
    return unknown;   // a QVariantMap's keys come sorted
}

} // namespace ScreenTable
