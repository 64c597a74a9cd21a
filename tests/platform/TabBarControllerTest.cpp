/*
 * Tests a tab bar controller that is the root of a navigation controller, using recording screens
 * whose logs show which tab receives appearance calls and in what order. MainInterface builds
 * this: two tabs, each with a tab bar item, and a willAppear hook that copies the tab's object
 * name onto the tab bar controller's navigation item. The tests check that only the selected tab
 * appears and how tab switches and taps interleave disappear and appear calls. They also check
 * that the navigation bar shows the tab bar controller's item and that replacing the tabs deletes
 * the dropped ones.
 */
#include "Images.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "RecordingScreen.h"
#include "TabBar.h"
#include "TabBarController.h"
#include "TestRegistry.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Two recording tabs in a tab bar controller that is the root of an appeared navigation controller,
// as in the main interface. Each tab puts its title on the tab bar controller's item when it appears.
struct MainInterface
{
    QStringList log;
    RecordingScreen *one = new RecordingScreen(QStringLiteral("T1"), &log);
    RecordingScreen *two = new RecordingScreen(QStringLiteral("T2"), &log);
    TabBarController *tabs = new TabBarController;
    NavigationController navigation{tabs};

    MainInterface()
    {
        for (RecordingScreen *tab : {one, two}) {
            // The hook changes the title only when the tab sits in a tab bar controller that
            // itself has a navigation controller, so a standalone tab is left alone.
            tab->onWillAppear = [tab] {
                TabBarController *owner = tab->tabBarController();
                if (owner && owner->navigationController())
                    owner->navigationItem()->setTitle(tab->objectName());
            };
        }
        one->setTabBarItem({QStringLiteral("one"), 1, Images::image(QStringLiteral("tabbar_background")), {}});
        two->setTabBarItem({QStringLiteral("two"), 2, {}, {}});
        tabs->setViewControllers({one, two}, true);
        navigation.resize(320, 568);
    }

    void appear()
    {
        navigation.beginAppearanceTransition(true, false);
        navigation.endAppearanceTransition();
    }
};

class TabBarControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void appearanceGoesToTheSelectedTabOnly()
    {
        MainInterface ui;
        // Building the interface loads only the first, selected tab; T2 stays unloaded until it is
        // chosen.
        QCOMPARE(ui.log, QStringList{"T1.load"});
        ui.log.clear();
        ui.appear();
        QCOMPARE(ui.log, (QStringList{"T1.willAppear", "T1.didAppear"}));
        QCOMPARE(ui.tabs->selectedIndex(), 0);
        QCOMPARE(ui.one->navigationController(), &ui.navigation);
        QCOMPARE(ui.one->tabBarController(), ui.tabs);
    }

    void tabSwitchDisappearsTheOldAndAppearsTheNew()
    {
        MainInterface ui;
        ui.appear();
        ui.log.clear();
        ui.tabs->setSelectedIndex(1);
        // A switch loads the new tab first, then runs both will calls, then both did calls. The
        // old tab ends hidden and the new one shown.
        QCOMPARE(ui.log, (QStringList{"T2.load", "T1.willDisappear", "T2.willAppear", "T1.didDisappear", "T2.didAppear"}));
        QVERIFY(ui.one->isHidden());
        QVERIFY(!ui.two->isHidden());

        ui.log.clear();
        ui.tabs->setSelectedIndex(1);
        // Index 7 is past the two tabs, so, like reselecting index 1, it logs nothing.
        ui.tabs->setSelectedIndex(7);
        QVERIFY2(ui.log.isEmpty(), "selecting the shown tab or no tab changes nothing");

        ui.tabs->setSelectedIndex(0);
        QCOMPARE(ui.log, (QStringList{"T2.willDisappear", "T1.willAppear", "T2.didDisappear", "T1.didAppear"}));
    }

    void tappingATabItemSwitches()
    {
        MainInterface ui;
        ui.appear();
        QSignalSpy selected(ui.tabs, &TabBarController::didSelectViewController);
        TabBar *bar = ui.tabs->tabBar();
        QCOMPARE(bar->items().size(), 2);
        QCOMPARE(bar->items().at(1).tag, 2);
        // The click lands at the centre of the second item's rectangle.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(1).center());
        QCOMPARE(ui.tabs->selectedIndex(), 1);
        QCOMPARE(bar->selectedIndex(), 1);
        QCOMPARE(selected.size(), 1);

        ui.log.clear();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(1).center());
        QVERIFY2(ui.log.isEmpty(), "a tap on the shown tab runs no calls");
        // didSelectViewController still fires for a tap on the tab already shown, even though no
        // lifecycle calls run.
        QCOMPARE(selected.size(), 2);
    }

    void tabScreensEditTheRootsNavigationItem()
    {
        MainInterface ui;
        ui.appear();
        NavigationBar *bar = ui.navigation.navigationBar();
        // The bar shows the tab bar controller's item, which is where the hook writes the title.
        QCOMPARE(bar->item(), ui.tabs->navigationItem());
        QCOMPARE(bar->titleText(), QStringLiteral("T1"));
        ui.tabs->setSelectedIndex(1);
        QCOMPARE(bar->titleText(), QStringLiteral("T2"));
        // The tab's own item keeps an empty title.
        QVERIFY2(ui.two->title().isEmpty(), "the tab's own item is not what the bar shows");

        auto *search = new QPushButton(QStringLiteral("search"));
        ui.tabs->navigationItem()->setRightBarButtonItem(search);
        QCOMPARE(bar->rightWidget(), search);
    }

    void outsideANavigationControllerTabsKeepTheirOwnItems()
    {
        QStringList log;
        auto *tab = new RecordingScreen(QStringLiteral("T"), &log);
        TabBarController tabs;
        tabs.setViewControllers({tab});
        QCOMPARE(tab->tabBarController(), &tabs);
        // Without a navigation controller above, the tab reports none, and the hook leaves the
        // titles alone.
        QVERIFY(!tab->navigationController());
    }

    void replacingTheScreensDeletesTheOldOnes()
    {
        MainInterface ui;
        ui.appear();
        QPointer<Screen> one = ui.one;
        QPointer<Screen> two = ui.two;
        auto *three = new RecordingScreen(QStringLiteral("T3"), &ui.log);
        ui.log.clear();
        // T1 is dropped and T2 is kept. The shown index 0 now holds T3, which loads and appears
        // while T1 disappears.
        ui.tabs->setViewControllers({three, ui.two});
        QCOMPARE(ui.log, (QStringList{"T3.load", "T1.willDisappear", "T3.willAppear", "T1.didDisappear", "T3.didAppear"}));
        // T1's deletion may come on a later loop turn, hence QTRY; T2 survives because it stayed
        // in the list.
        QTRY_VERIFY(one.isNull());
        QVERIFY(two);
        QCOMPARE(ui.tabs->tabBar()->items().size(), 2);
    }
};

VG_TEST(TabBarControllerTest)
#include "TabBarControllerTest.moc"
