/*
 * Registers factories for the home screen and the device list; the list's factory reads its mode,
 * delegate and two flags from the arguments.
 */
#include "DeviceScreens.h"

#include "DeviceListVC.h"
#include "MainMenuVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"

void registerDeviceScreens()
{
    ScreenFactory::registerScreen(ScreenName::kMainMenuVC, [](const QVariantMap &) { return new MainMenuVC; });
    ScreenFactory::registerScreen(ScreenName::kDeviceListVC, [](const QVariantMap &args) {
        auto *list = new DeviceListVC;
        // Missing arguments give the device-menu mode, no delegate and both flags off.
        list->setSelectType(args.value(ScreenArg::kSelectType, 0).toInt());
        list->setDeviceDelegate(args.value(ScreenArg::kDeviceDelegate).value<QObject *>());
        list->setIsDeviceDetail(args.value(ScreenArg::kIsDeviceDetail, false).toBool());
        list->setIsSIMBalance(args.value(ScreenArg::kIsSIMBalance, false).toBool());
        return list;
    });
}
