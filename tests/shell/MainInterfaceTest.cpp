/*
 * Checks the shell that MainInterface::create builds: a navigation controller whose only child is
 * a four-tab TabBarController, the tab items, the arguments each tab's screen factory receives,
 * the bar styling, and the placeholder used when a tab gets no screen. RecordingScreen and
 * RecordingLoginVC write their appearance callbacks to one shared QStringList, and appearances()
 * filters that log, so tests compare the exact order of will/did calls. The transitions covered
 * are presenting the main interface from login, switching tabs, pushing and popping, and
 * dismissal. Window state changes are checked to produce no calls. Each test starts a ShellSession
 * before any factory registration or screen creation.
 */
#include "Images.h"
#include "LoginVC.h"
#include "MainInterface.h"
#include "NavViewController.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "PlaceholderScreen.h"
#include "RootWindow.h"
#include "ShellSession.h"
#include "TabBar.h"
#include "TabBarController.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Writes each appearance call to a shared log as "<name>.<call>", with " animated" when the call says so.
void record(QStringList *log, const QString &name, const QString &call, bool animated)
{
    // For example, name "T1", call "willAppear" and animated true give "T1.willAppear animated";
    // unanimated calls get no suffix, and the expected lists in the tests depend on that.
    log->append(name + QLatin1Char('.') + call + (animated ? QStringLiteral(" animated") : QString()));
}

// A bare Screen that only logs its four appearance callbacks under its own name, so a tab or
// pushed screen can be identified in the log.
class RecordingScreen : public Screen
{
public:
    RecordingScreen(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
    }

protected:
    void viewWillAppear(bool animated) override { record(m_log, m_name, QStringLiteral("willAppear"), animated); }
    void viewDidAppear(bool animated) override { record(m_log, m_name, QStringLiteral("didAppear"), animated); }
    void viewWillDisappear(bool animated) override { record(m_log, m_name, QStringLiteral("willDisappear"), animated); }
    void viewDidDisappear(bool animated) override { record(m_log, m_name, QStringLiteral("didDisappear"), animated); }

private:
    QString m_name;
    // Not owned: each test declares its log before the window or navigation controller, so the log
    // is destroyed after the screens that write to it.
    QStringList *m_log;
};

// The login screen, writing its appearance calls to the log as "L.<call>".
class RecordingLoginVC : public LoginVC
{
public:
    // Each override logs first and then runs LoginVC's own handler, so the login screen behaves as
    // usual while its calls appear in the log as "L.<call>".
    explicit RecordingLoginVC(QStringList *log)
        : m_log(log)
    {
    }

protected:
    void viewWillAppear(bool animated) override
    {
        record(m_log, QStringLiteral("L"), QStringLiteral("willAppear"), animated);
        LoginVC::viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override
    {
        record(m_log, QStringLiteral("L"), QStringLiteral("didAppear"), animated);
        LoginVC::viewDidAppear(animated);
    }
    void viewWillDisappear(bool animated) override
    {
        record(m_log, QStringLiteral("L"), QStringLiteral("willDisappear"), animated);
        LoginVC::viewWillDisappear(animated);
    }
    void viewDidDisappear(bool animated) override
    {
        record(m_log, QStringLiteral("L"), QStringLiteral("didDisappear"), animated);
        LoginVC::viewDidDisappear(animated);
    }

private:
    QStringList *m_log;
};

// Returns null when the navigation stack is empty (value(0) yields nullptr) or its first screen is
// not a TabBarController; callers QVERIFY the result.
TabBarController *tabsOf(NavigationController *navigation)
{
    return qobject_cast<TabBarController *>(navigation->viewControllers().value(0));
}

// The log without the viewDidLoad entries.
QStringList appearances(const QStringList &log)
{
    // Keeps every entry that does not end in ".load", in its original order, so the expected lists
    // name only appearance calls.
    QStringList calls;
    for (const QString &entry : log) {
        if (!entry.endsWith(QLatin1String(".load")))
            calls.append(entry);
    }
    return calls;
}

} // namespace

class MainInterfaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Any warning mentioning "screen table" fails the test, so every tab must use a name and
    // argument keys the table knows.
    void fourTabsInOrder()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("screen table")));
        ShellSession session;
        QHash<QString, QVariantMap> args;
        for (const QString &name : ShellSession::kTabScreens) {
            // Each factory records the argument map it was given under its tab's name and returns
            // a plain Screen, so the argument checks further down see exactly what MainInterface
            // passed.
            ScreenFactory::registerScreen(name, [&args, name](const QVariantMap &given) {
                args.insert(name, given);
                return new Screen;
            });
        }
        const std::unique_ptr<NavViewController> navigation(MainInterface::create());
        TabBarController *tabs = tabsOf(navigation.get());
        QVERIFY(tabs);
        QCOMPARE(navigation->viewControllers().size(), 1);
        QCOMPARE(tabs->viewControllers().size(), 4);
        QCOMPARE(tabs->selectedIndex(), 0);
        QVERIFY(!tabs->tabBar()->backgroundImage().isNull());

        // Tags are one-based: the tab at index 0 carries tag 1 and the "home_page" title, index 3
        // carries tag 4 and "message".
        const QStringList titleKeys{"home_page", "device_list", "online_monitoring", "message"};
        for (int index = 0; index < 4; ++index) {
            const TabBarItem item = tabs->viewControllers().at(index)->tabBarItem();
            QCOMPARE(item.tag, index + 1);
            QCOMPARE(item.title, Texts::text(titleKeys.at(index)));
            QVERIFY(!item.title.isEmpty());
            QVERIFY(!item.image.isNull());
            QVERIFY(!item.selectedImage.isNull());
            // Comparing as QImage compares pixel content, so the selected icon must really differ
            // from the normal one.
            QVERIFY(item.image.toImage() != item.selectedImage.toImage());
        }

        using namespace ScreenArg;
        QCOMPARE(args.value(QStringLiteral("MainMenuVC")), (QVariantMap{{kNibName, QStringLiteral("MainMenuVC_iPhone5")}}));
        QCOMPARE(args.value(QStringLiteral("DeviceListVC")),
                 (QVariantMap{{kNibName, QStringLiteral("DeviceListVC")}, {kIsDeviceDetail, true}}));
        QCOMPARE(args.value(QStringLiteral("OnlineTrackVC")),
                 (QVariantMap{{kNibName, QStringLiteral("OnlineTrackVC")}, {kCurrentModel, 0}, {kIsShowTrack, false}}));
        QCOMPARE(args.value(QStringLiteral("DeviceWarningVC")), (QVariantMap{{kNibName, QStringLiteral("DeviceWarningVC")}}));

        NavigationBar *bar = navigation->navigationBar();
        QVERIFY(!bar->isTranslucent());
        QVERIFY(!bar->backgroundImage().isNull());
        QCOMPARE(bar->titleTextAttributes().color, QColor(Qt::white));
        QCOMPARE(bar->titleTextAttributes().shadowOffset, QPointF(0, 0));
        QCOMPARE(navigation->modalTransitionStyle(), Screen::ModalTransitionStyle::FlipHorizontal);
    }

    void aTabWithoutItsScreenShowsThePlaceholderAndTheNote_data()
    {
        QTest::addColumn<bool>("factoryMakesNothing");
        QTest::newRow("nobody registered it") << false;
        QTest::newRow("its factory made nothing") << true;
    }

    // Tab 3 ends without its screen in two ways: no factory is registered, or the factory returns
    // nullptr; only the second case logs the "no screen made for tab 3" warning.
    void aTabWithoutItsScreenShowsThePlaceholderAndTheNote()
    {
        QFETCH(bool, factoryMakesNothing);
        ShellSession session;
        ScreenFactory::unregisterScreen(ScreenName::kOnlineTrackVC);
        if (factoryMakesNothing) {
            ScreenFactory::registerScreen(ScreenName::kOnlineTrackVC, [](const QVariantMap &) { return nullptr; });
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no screen made for tab 3")));
        }
        const std::unique_ptr<NavViewController> navigation(MainInterface::create());
        TabBarController *tabs = tabsOf(navigation.get());
        const QList<Screen *> screens = tabs->viewControllers();
        QCOMPARE(screens.size(), 4);
        // Index 2 is tab 3; the placeholder still carries that tab's tag and title, and its note
        // comes from "placeholder_note".
        auto *placeholder = qobject_cast<PlaceholderScreen *>(screens.at(2));
        QVERIFY(placeholder);
        QCOMPARE(placeholder->tabBarItem().tag, 3);
        QCOMPARE(placeholder->tabBarItem().title, Texts::text(QStringLiteral("online_monitoring")));
        QCOMPARE(placeholder->note(), Texts::text(QStringLiteral("placeholder_note")));
        QVERIFY(!placeholder->note().isEmpty());
    }

    void appearanceFollowsTheScreensShown()
    {
        ShellSession session;
        QStringList log;
        for (int index = 0; index < 4; ++index) {
            const QString name = QStringLiteral("T%1").arg(index + 1);
            ScreenFactory::registerScreen(ShellSession::kTabScreens.at(index),
                                          [&log, name](const QVariantMap &) { return new RecordingScreen(name, &log); });
        }
        RootWindow window;
        auto *login = new RecordingLoginVC(&log);
        window.setRootViewController(login);
        window.makeKeyAndVisible();
        // The first showing of the window is unanimated: the login screen gets willAppear and
        // didAppear with no suffix.
        QCOMPARE(appearances(log), (QStringList{"L.willAppear", "L.didAppear"}));

        log.clear();
        login->toMainMenu();
        // Presenting the main interface is animated and interleaves the two screens: both will
        // calls come before both did calls.
        QCOMPARE(appearances(log), (QStringList{"L.willDisappear animated", "T1.willAppear animated",
                                                "L.didDisappear animated", "T1.didAppear animated"}));
        auto *navigation = qobject_cast<NavViewController *>(window.topLayer());
        QVERIFY(navigation);
        TabBarController *tabs = tabsOf(navigation);

        log.clear();
        tabs->setSelectedIndex(1);
        // Switching tabs is unanimated, with the same interleaving between the old and the new
        // tab's screen.
        QCOMPARE(appearances(log), (QStringList{"T1.willDisappear", "T2.willAppear", "T1.didDisappear", "T2.didAppear"}));

        log.clear();
        auto *pushed = new RecordingScreen(QStringLiteral("P"), &log);
        navigation->pushViewController(pushed, true);
        QCOMPARE(appearances(log), (QStringList{"T2.willDisappear animated", "P.willAppear animated",
                                                "T2.didDisappear animated", "P.didAppear animated"}));
        log.clear();
        // The automatic back button on the pushed screen pops it with animation, bringing T2 back.
        qobject_cast<QPushButton *>(pushed->navigationItem()->leftBarButtonItem())->click();
        QCOMPARE(appearances(log), (QStringList{"P.willDisappear animated", "T2.willAppear animated",
                                                "P.didDisappear animated", "T2.didAppear animated"}));

        // Showing, hiding, minimising and restoring the window run no appearance calls.
        log.clear();
        window.hide();
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        window.setWindowState(Qt::WindowNoState);
        window.showNormal();
        QCoreApplication::processEvents();
        // On failure the message lists every call that was logged.
        QVERIFY2(log.isEmpty(), qPrintable(log.join(QLatin1Char(','))));

        // Logout dismisses the main interface: the login screen appears again.
        log.clear();
        // Dismissal brings the login screen back and leaves it as the window's only layer.
        navigation->dismissViewControllerAnimated(true);
        QCOMPARE(appearances(log), (QStringList{"T2.willDisappear animated", "L.willAppear animated",
                                                "T2.didDisappear animated", "L.didAppear animated"}));
        QCOMPARE(window.layers().size(), 1);
    }

    // The root screen gets no left button, a pushed screen that already has one keeps it, and any
    // other pushed screen gets a 44×40 back button with an icon that pops it.
    void backButtonRule()
    {
        ShellSession session;
        QStringList log;
        auto *root = new RecordingScreen(QStringLiteral("R"), &log);
        NavViewController navigation(root);
        // Runs an unanimated appearance by hand so the controller counts as shown without a
        // window.
        navigation.beginAppearanceTransition(true, false);
        navigation.endAppearanceTransition();
        QVERIFY(!root->navigationItem()->leftBarButtonItem());

        auto *own = new QPushButton(QStringLiteral("Own"));
        auto *keeper = new RecordingScreen(QStringLiteral("K"), &log);
        keeper->navigationItem()->setLeftBarButtonItem(own);
        navigation.pushViewController(keeper, false);
        QCOMPARE(keeper->navigationItem()->leftBarButtonItem(), own);

        auto *plain = new RecordingScreen(QStringLiteral("A"), &log);
        navigation.pushViewController(plain, false);
        auto *back = qobject_cast<QPushButton *>(plain->navigationItem()->leftBarButtonItem());
        QVERIFY(back);
        QCOMPARE(back->size(), QSize(44, 40));
        QVERIFY(!back->icon().isNull());

        QPointer<Screen> popped = plain;
        log.clear();
        back->click();
        // The pop takes the screen off the stack at once, while the screen object itself is only
        // deleted later, hence QTRY on the QPointer.
        QCOMPARE(navigation.viewControllers().size(), 2);
        QVERIFY(log.contains(QStringLiteral("A.willDisappear animated")));
        QTRY_VERIFY(!popped);

        // Only portrait is accepted: landscape is refused by the navigation controller and
        // inverted portrait by the login screen.
        QVERIFY(NavViewController::shouldAutorotateToInterfaceOrientation(Qt::PortraitOrientation));
        QVERIFY(!NavViewController::shouldAutorotateToInterfaceOrientation(Qt::LandscapeOrientation));
        QVERIFY(!LoginVC::shouldAutorotateToInterfaceOrientation(Qt::InvertedPortraitOrientation));
    }
};

VG_TEST(MainInterfaceTest)

#include "MainInterfaceTest.moc"
