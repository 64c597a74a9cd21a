#include "DeviceScreens.h"

#include "DeviceListVC.h"
#include "MainMenuVC.h"
#include "ScreenFactory.h"
#include "Texts.h"

namespace {

void registerPlaceholderIfMissing(const QString &name, const char *titleKey)
{
    if (!ScreenFactory::contains(name))
        ScreenFactory::registerPlaceholder(name, Texts::text(QString::fromLatin1(titleKey)));
}

} // namespace

void registerDeviceScreens()
{
    ScreenFactory::registerScreen(QStringLiteral("MainMenuVC"), [](const QVariantMap &) { return new MainMenuVC; });
    ScreenFactory::registerScreen(QStringLiteral("DeviceListVC"), [](const QVariantMap &args) {
        auto *list = new DeviceListVC;
        list->setSelectType(args.value(QStringLiteral("selectType"), 0).toInt());
        list->setDeviceDelegate(args.value(QStringLiteral("deviceDelegate")).value<QObject *>());
        list->setIsDeviceDetail(args.value(QStringLiteral("isDeviceDetail"), false).toBool());
        list->setIsSIMBalance(args.value(QStringLiteral("isSIMBalance"), false).toBool());
        return list;
    });

    registerPlaceholderIfMissing(QStringLiteral("DeviceDetailVC"), "device_detail");
    registerPlaceholderIfMissing(QStringLiteral("SecuritySettingVC"), "security");
    registerPlaceholderIfMissing(QStringLiteral("VehicleOBDVC"), "obd");
    registerPlaceholderIfMissing(QStringLiteral("MobileCartHistoreVC"), "tel_expenses_list");
    registerPlaceholderIfMissing(QStringLiteral("OnlineTrackVC"), "positioning");
    registerPlaceholderIfMissing(QStringLiteral("CloudDogTV"), "clouddog");
    registerPlaceholderIfMissing(QStringLiteral("UsersVC"), "user_list");
    registerPlaceholderIfMissing(QStringLiteral("SettingVC"), "app_setting");
    registerPlaceholderIfMissing(QStringLiteral("MoreAppVC"), "more_app");
}
