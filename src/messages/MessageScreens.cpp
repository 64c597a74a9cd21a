/*
 * Registers three message screens with ScreenFactory, each as a creator lambda that builds its
 * screen from an argument map. An argument that is missing or does not convert leaves that setting
 * at the screen's own default. The device warning screen takes no arguments.
 */
#include "MessageScreens.h"

#include "AlarmDetailInfoVC.h"
#include "DeviceWarningVC.h"
#include "MessageInfoVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"

void registerMessageScreens()
{
    // The argument map is ignored here.
    ScreenFactory::registerScreen(ScreenName::kDeviceWarningVC, [](const QVariantMap &) { return new DeviceWarningVC; });
    ScreenFactory::registerScreen(ScreenName::kMessageInfoVC, [](const QVariantMap &args) {
        auto *screen = new MessageInfoVC;
        const QVariant row = args.value(ScreenArg::kCurrentRelativeUser);
        // A missing key gives an invalid QVariant, which fails canConvert, so no user is set.
        if (row.canConvert<UserMessageList>())
            screen->setCurrentRelativeUser(row.value<UserMessageList>());
        // Without the key the toolbar stays shown (false).
        screen->setToolBarHidden(args.value(ScreenArg::kToolBarHidden, false).toBool());
        return screen;
    });
    ScreenFactory::registerScreen(ScreenName::kAlarmDetailInfoVC, [](const QVariantMap &args) {
        auto *screen = new AlarmDetailInfoVC;
        const QVariant alarm = args.value(ScreenArg::kAlarmInfo);
        if (alarm.canConvert<RepAlarmInfo>())
            screen->setAlarmInfo(alarm.value<RepAlarmInfo>());
        return screen;
    });
}
