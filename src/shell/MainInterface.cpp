/*
 * Builds the main interface that a login presents. tabs() describes the four tab screens (factory
 * name, tag, title key, pictures and factory arguments). create() turns each description into a
 * screen through ScreenFactory, gives it a tab bar item, hands the list to a new tab bar
 * controller and wraps that in a styled navigation controller. A screen the factory cannot make is
 * replaced by a placeholder, so the tab count and order stay fixed. The caller presents the
 * result.
 */
#include "MainInterface.h"

#include "HelperViews.h"
#include "Images.h"
#include "NavViewController.h"
#include "NavigationBar.h"
#include "RootWindow.h"
#include "ScreenFactory.h"
#include "ScreenTable.h"
#include "ShellLogging.h"
#include "TabBar.h"
#include "TabBarController.h"
#include "Texts.h"

namespace {

// create() loads the tab pictures at twice this size, 60 by 60 pixels.
constexpr QSize kTabPictureSize(30, 30);

// Uses the factory's screen for the tab; when the factory returns null, it logs the tab and falls
// back to a placeholder named after the tab's screen.
Screen *createTabScreen(const MainInterface::Tab &tab)
{
    if (Screen *screen = ScreenFactory::create(tab.screen, tab.args))
        return screen;
    // Four tabs in every case: a factory that made nothing still leaves the tab its place.
    qCWarning(lcShell) << "no screen made for tab" << tab.tag << tab.screen;
    return ScreenFactory::createPlaceholder(tab.screen);
}

} // namespace

namespace MainInterface {

QList<Tab> tabs()
{
    using namespace ScreenArg;
    using namespace ScreenName;
    // Decides the home tab's layout name: a main screen exactly 568 high gets
    // "MainMenuVC_iPhone5", any other height gets "MainMenuVC". The check runs on every call, so
    // the result reflects the screen at that moment.
    const bool tallScreen = RootWindow::screenSize().height() == 568;
    return {
        {kMainMenuVC, 1, QStringLiteral("home_page"), QStringLiteral("home_bottom_selected"),
         QStringLiteral("home_bottom_normal"),
         {{kNibName, tallScreen ? QStringLiteral("MainMenuVC_iPhone5") : QStringLiteral("MainMenuVC")}}},
        {kDeviceListVC, 2, QStringLiteral("device_list"), QStringLiteral("devlist_bottom_selected"),
         QStringLiteral("devlist_bottom_normal"),
         {{kNibName, QStringLiteral("DeviceListVC")}, {kIsDeviceDetail, true}}},
        {kOnlineTrackVC, 3, QStringLiteral("online_monitoring"),
         QStringLiteral("monitor_bottom_selected"), QStringLiteral("monitor_bottom_normal"),
         {{kNibName, QStringLiteral("OnlineTrackVC")}, {kCurrentModel, 0}, {kIsShowTrack, false}}},
        {kDeviceWarningVC, 4, QStringLiteral("message"), QStringLiteral("devalarm_bottom_selected"),
         QStringLiteral("devalarm_bottom_normal"), {{kNibName, QStringLiteral("DeviceWarningVC")}}},
    };
}

NavViewController *create()
{
    auto *tabBarController = new TabBarController;
    tabBarController->tabBar()->setBackgroundImage(Images::image(QStringLiteral("tabbar_background")));

    QList<Screen *> screens;
    // tabs() is called once per build, so the home layout is fixed when the interface is created.
    for (const Tab &tab : tabs()) {
        Screen *screen = createTabScreen(tab);
        screen->setTabBarItem(TabBarItem{Texts::text(tab.titleKey), tab.tag,
                                         Images::image(tab.normalPicture, kTabPictureSize * 2),
                                         Images::image(tab.selectedPicture, kTabPictureSize * 2)});
        screens.append(screen);
    }
    tabBarController->setViewControllers(screens, true);

    // The tab bar controller becomes the root of this navigation controller, so MainMenuVC later
    // finds it as the tab bar controller's navigationController() when logging out.
    auto *navigation = new NavViewController(tabBarController);
    NavigationBar *bar = navigation->navigationBar();
    bar->setTranslucent(false);
    bar->setBackgroundImage(Images::image(QStringLiteral("navi_background.png")));
    NavigationBar::TitleTextAttributes title = bar->titleTextAttributes();
    title.color = Qt::white;
    title.shadowOffset = QPointF(0, 0);
    bar->setTitleTextAttributes(title);
    bar->setBarTintColor(Qt::white);

    QPalette palette = navigation->palette();
    palette.setColor(QPalette::Window, Qt::white);
    navigation->setPalette(palette);
    navigation->setAutoFillBackground(true);
    // The flip style takes effect when the caller presents this controller modally over the login
    // screen.
    navigation->setModalTransitionStyle(Screen::ModalTransitionStyle::FlipHorizontal);
    Helper::shadowNavBar(bar);
    return navigation;
}

} // namespace MainInterface
