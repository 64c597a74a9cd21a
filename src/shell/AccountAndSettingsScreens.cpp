/*
 * Registers a factory lambda for each account and settings screen name, and each lambda builds a
 * new screen every time it is called. Two of the lambdas read their screen's arguments from the
 * QVariantMap passed in; the rest ignore it.
 */
#include "AccountAndSettingsScreens.h"

#include "AboutVCViewController.h"
#include "MoreAppVC.h"
#include "ProductManualVC.h"
#include "ProductUseVC.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "SettingVC.h"
#include "UserInfoVC.h"
#include "UsersVC.h"

void registerAccountAndSettingsScreens()
{
    using namespace ScreenName;
    ScreenFactory::registerScreen(kUsersVC, [](const QVariantMap &) { return new UsersVC; });
    ScreenFactory::registerScreen(kUserInfoVC, [](const QVariantMap &args) {
        auto *info = new UserInfoVC;
        // A missing login name becomes an empty string.
        info->setLoginName(args.value(ScreenArg::kLoginName).toString());
        return info;
    });
    ScreenFactory::registerScreen(kSettingVC, [](const QVariantMap &) { return new SettingVC; });
    ScreenFactory::registerScreen(kAboutVCViewController, [](const QVariantMap &) { return new AboutVCViewController; });
    ScreenFactory::registerScreen(kMoreAppVC, [](const QVariantMap &) { return new MoreAppVC; });
    ScreenFactory::registerScreen(kProductManualVC, [](const QVariantMap &) { return new ProductManualVC; });
    ScreenFactory::registerScreen(kProductUseVC, [](const QVariantMap &args) {
        auto *manual = new ProductUseVC;
        // A missing or non-numeric manual type becomes 0.
        manual->setProductManualType(args.value(ScreenArg::kProductManualType, 0).toInt());
        return manual;
    });
}
