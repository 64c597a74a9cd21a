#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Every screen that one folder opens in another through ScreenFactory: its name, the argument keys it
// takes and the string-table key of the title its placeholder shows until the real screen is registered.
// Callers name screens and arguments with the constants below, so a misspelt name does not compile.

namespace ScreenName {
inline const QString kMainMenuVC = QStringLiteral("MainMenuVC");
inline const QString kDeviceListVC = QStringLiteral("DeviceListVC");
inline const QString kUsersVC = QStringLiteral("UsersVC");
inline const QString kUserInfoVC = QStringLiteral("UserInfoVC");
inline const QString kSettingVC = QStringLiteral("SettingVC");
inline const QString kAboutVCViewController = QStringLiteral("AboutVCViewController");
inline const QString kMoreAppVC = QStringLiteral("MoreAppVC");
inline const QString kProductManualVC = QStringLiteral("ProductManualVC");
inline const QString kProductUseVC = QStringLiteral("ProductUseVC");
inline const QString kOnlineTrackVC = QStringLiteral("OnlineTrackVC");
inline const QString kElectricRailVC = QStringLiteral("ElectricRailVC");
inline const QString kDeviceDetailVC = QStringLiteral("DeviceDetailVC");
inline const QString kSecuritySettingVC = QStringLiteral("SecuritySettingVC");
inline const QString kAlarmDetailInfoVC = QStringLiteral("AlarmDetailInfoVC");
inline const QString kVehicleOBDVC = QStringLiteral("VehicleOBDVC");
inline const QString kVehicleExamineVC = QStringLiteral("VehicleExamineVC");
inline const QString kVehicleModelVC = QStringLiteral("VehicleModelVC");
inline const QString kDriveRecordVC = QStringLiteral("DriveRecordVC");
inline const QString kJourneyStatisticsVC = QStringLiteral("JourneyStatisticsVC");
inline const QString kMobileCartHistoreVC = QStringLiteral("MobileCartHistoreVC");
inline const QString kNearSearchVC = QStringLiteral("NearSearchVC");
inline const QString kNavigationOptVC = QStringLiteral("NavigationOptVC");
inline const QString kCloudDogTV = QStringLiteral("CloudDogTV");
inline const QString kDeviceWarningVC = QStringLiteral("DeviceWarningVC");
inline const QString kMessageInfoVC = QStringLiteral("MessageInfoVC");
inline const QString kDeviceOBDVC = QStringLiteral("DeviceOBDVC");
inline const QString kOBDDeviceListVC = QStringLiteral("OBDDeviceListVC");
inline const QString kVehicleModelSettingVC = QStringLiteral("VehicleModelSettingVC");
} // namespace ScreenName

// The argument keys; what each holds is noted once here.
namespace ScreenArg {
inline const QString kNibName = QStringLiteral("nibName");                         // text: the layout's name
inline const QString kIsDeviceDetail = QStringLiteral("isDeviceDetail");           // bool
inline const QString kSelectType = QStringLiteral("selectType");                   // int: DeviceListVC::SelectType
inline const QString kDeviceDelegate = QStringLiteral("deviceDelegate");           // QObject * adopting DeviceListVCDelegate
inline const QString kIsSIMBalance = QStringLiteral("isSIMBalance");               // bool
inline const QString kStyle = QStringLiteral("style");                             // int: 1 grouped
inline const QString kDeviceInfo = QStringLiteral("deviceInfo");                   // MobileDeviceAndLocation, absent for none
inline const QString kCurrentModel = QStringLiteral("currentModel");               // int: 0 live monitoring
inline const QString kIsShowTrack = QStringLiteral("isShowTrack");                 // bool: draw the track line
inline const QString kIsCloudDog = QStringLiteral("isCloudDog");                   // bool: open in picker mode
inline const QString kLoginName = QStringLiteral("loginName");                     // text
inline const QString kProductManualType = QStringLiteral("productManualType");     // int
inline const QString kSerialNumber = QStringLiteral("serialNumber");               // text
inline const QString kDeviceDetail = QStringLiteral("deviceDetail");               // std::shared_ptr<Device>: the opener's record, never a copy
inline const QString kTelPhoneNum = QStringLiteral("telPhoneNum");                 // text
inline const QString kAlarmInfo = QStringLiteral("alarmInfo");                     // RepAlarmInfo
inline const QString kCurrentRelativeUser = QStringLiteral("currentRelativeUser"); // UserMessageList
inline const QString kToolBarHidden = QStringLiteral("toolBarHidden");             // bool
} // namespace ScreenArg

struct ScreenEntry
{
    QString name;
    QStringList argumentKeys;
    QString titleKey;   // the placeholder's title
};

namespace ScreenTable {

const QList<ScreenEntry> &entries();

// The entry of name; none for a name the table does not list.
const ScreenEntry *find(const QString &name);

// The keys of args that entry does not list, sorted.
QStringList unknownArguments(const ScreenEntry &entry, const QVariantMap &args);

// The key of the note every placeholder shows under its title.
inline const QString kPlaceholderNoteKey = QStringLiteral("placeholder_note");

} // namespace ScreenTable
