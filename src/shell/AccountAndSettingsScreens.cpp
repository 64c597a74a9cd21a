#include "AccountAndSettingsScreens.h"

#include "AboutVCViewController.h"
#include "MoreAppVC.h"
#include "ProductManualVC.h"
#include "ProductUseVC.h"
#include "ScreenFactory.h"
#include "SettingVC.h"
#include "Texts.h"
#include "UserInfoVC.h"
#include "UsersVC.h"

namespace {

void registerPlaceholderIfMissing(const QString &name, const char *titleKey)
{
    if (!ScreenFactory::contains(name))
        ScreenFactory::registerPlaceholder(name, Texts::text(QString::fromLatin1(titleKey)),
                                           Texts::text(QStringLiteral("placeholder_note")));
}

} // namespace

void registerAccountAndSettingsScreens()
{
    ScreenFactory::registerScreen(QStringLiteral("UsersVC"), [](const QVariantMap &) { return new UsersVC; });
    ScreenFactory::registerScreen(QStringLiteral("UserInfoVC"), [](const QVariantMap &args) {
        auto *info = new UserInfoVC;
        info->setLoginName(args.value(QStringLiteral("loginName")).toString());
        return info;
    });
    ScreenFactory::registerScreen(QStringLiteral("SettingVC"), [](const QVariantMap &) { return new SettingVC; });
    ScreenFactory::registerScreen(QStringLiteral("AboutVCViewController"),
                                  [](const QVariantMap &) { return new AboutVCViewController; });
    ScreenFactory::registerScreen(QStringLiteral("MoreAppVC"), [](const QVariantMap &) { return new MoreAppVC; });
    ScreenFactory::registerScreen(QStringLiteral("ProductManualVC"),
                                  [](const QVariantMap &) { return new ProductManualVC; });
    ScreenFactory::registerScreen(QStringLiteral("ProductUseVC"), [](const QVariantMap &args) {
        auto *manual = new ProductUseVC;
        manual->setProductManualType(args.value(QStringLiteral("productManualType"), 0).toInt());
        return manual;
    });

    registerPlaceholderIfMissing(QStringLiteral("NearSearchVC"), "nearby_search");
    registerPlaceholderIfMissing(QStringLiteral("NavigationOptVC"), "route_planning");
}
