/*
 * Checks the order of lifecycle calls that RootWindow gives its screens when it launches,
 * presents, dismisses and replaces its root, using RecordingScreen logs. LaunchedWindow builds a
 * window whose recording root "L" is already shown, and mainInterface builds the
 * navigation-and-tabs layer that tests present on top of it. Tests compare the log after each
 * step. NoAnimations makes animated transitions finish inside the call, while the calls still
 * carry the animated flag. Hiding, showing, minimising and focus changes are checked to produce
 * becameActive signals at most, never lifecycle calls.
 */
#include "NavigationController.h"
#include "RecordingScreen.h"
#include "RootWindow.h"
#include "TabBarController.h"
#include "TestRegistry.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// A launched window whose root is the recording screen "L", as the login screen is.
struct LaunchedWindow
{
    // Declared first so it is destroyed last, after the window and the screens that hold a pointer
    // to it.
    QStringList log;
    RootWindow window;
    RecordingScreen *login = new RecordingScreen(QStringLiteral("L"), &log);

    LaunchedWindow()
    {
        window.setRootViewController(login);
        window.makeKeyAndVisible();
    }

    // The main interface: a navigation controller around a tab bar controller with the recording tab "T1".
    NavigationController *mainInterface(RecordingScreen **tab = nullptr)
    {
        auto *first = new RecordingScreen(QStringLiteral("T1"), &log);
        auto *tabs = new TabBarController;
        tabs->setViewControllers({first});
        auto *navigation = new NavigationController(tabs);
        navigation->setModalTransitionStyle(Screen::ModalTransitionStyle::FlipHorizontal);
        if (tab)
            *tab = first;
        return navigation;
    }
};

class RootWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theRootAppearsOnceTheWindowIsKeyAndVisible()
    {
        QStringList log;
        RootWindow window;
        // A new window starts at 320 by 568.
        QCOMPARE(window.size(), QSize(320, 568));
        QSignalSpy active(&window, &RootWindow::becameActive);
        window.setRootViewController(new RecordingScreen(QStringLiteral("L"), &log));
        // Setting the root loads the screen at once, but it gets no appear calls until the window
        // is made key and visible.
        QCOMPARE(log, QStringList{"L.load"});
        window.makeKeyAndVisible();
        QCOMPARE(log, (QStringList{"L.load", "L.willAppear", "L.didAppear"}));
        // becameActive is emitted after makeKeyAndVisible has returned, so QTRY lets the event
        // loop deliver it. A second makeKeyAndVisible adds nothing to the log.
        QVERIFY2(active.isEmpty(), "reported once launching has returned");
        QTRY_COMPARE(active.size(), 1);
        window.makeKeyAndVisible();
        QCOMPARE(log.size(), 3);
    }

    void showingHidingMinimisingRunNoCalls()
    {
        LaunchedWindow fixture;
        QSignalSpy active(&fixture.window, &RootWindow::becameActive);
        QTRY_COMPARE(active.size(), 1);
        fixture.login->presentViewController(fixture.mainInterface(), false);
        // Cleared after the present, so only calls caused by hiding, showing and minimising could
        // appear.
        fixture.log.clear();

        fixture.window.hide();
        fixture.window.show();
        // Showing after a hide counts as becoming active again; restoring from minimised counts
        // once more, giving 3, while the log stays empty.
        QCOMPARE(active.size(), 2);
        fixture.window.setWindowState(Qt::WindowMinimized);
        fixture.window.setWindowState(Qt::WindowNoState);
        fixture.window.showNormal();
        QCOMPARE(active.size(), 3);
        QVERIFY2(fixture.log.isEmpty(), qPrintable(fixture.log.join(QLatin1Char(','))));
    }

    void focusChangesAreNotActivation()
    {
        LaunchedWindow fixture;
        QSignalSpy active(&fixture.window, &RootWindow::becameActive);
        QTRY_COMPARE(active.size(), 1);
        // Another window taking focus and giving it back is not activation: the count stays at 1
        // and the log holds only L's three launch calls.
        QWidget other;
        other.show();
        other.activateWindow();
        QCoreApplication::processEvents();
        fixture.window.activateWindow();
        QCoreApplication::processEvents();
        QCOMPARE(active.size(), 1);
        QCOMPARE(fixture.log.size(), 3);
    }

    void presentAndDismissRunTheCallsInOrder()
    {
        NoAnimations noAnimations;
        LaunchedWindow fixture;
        RecordingScreen *tab = nullptr;
        NavigationController *main = fixture.mainInterface(&tab);
        fixture.log.clear();
        bool presented = false;
        QVERIFY(fixture.login->presentViewController(main, true, [&presented] { presented = true; }));
        // The order is the outgoing will-call, the incoming will-call, then the two did-calls in
        // the same order; " animated" shows the flag is passed even though NoAnimations finishes
        // the transition at once.
        QCOMPARE(fixture.log, (QStringList{"L.willDisappear animated", "T1.willAppear animated",
                                           "L.didDisappear animated", "T1.didAppear animated"}));
        QVERIFY(presented);
        QCOMPARE(fixture.window.topLayer(), main);
        QCOMPARE(main->presentingViewController(), fixture.login);
        // A screen inside the presented navigation controller also reports the presenting screen.
        QCOMPARE(tab->presentingViewController(), fixture.login);
        QCOMPARE(fixture.login->presentedViewController(), main);
        // The covered presenter is hidden while the layer is up.
        QVERIFY(fixture.login->isHidden());

        fixture.log.clear();
        QPointer<NavigationController> mainGuard = main;
        QPointer<Screen> tabGuard = tab;
        // As logout does: a tab screen dismisses its navigation controller.
        tab->navigationController()->dismissViewControllerAnimated(true);
        QCOMPARE(fixture.log, (QStringList{"T1.willDisappear animated", "L.willAppear animated",
                                           "T1.didDisappear animated", "L.didAppear animated"}));
        QCOMPARE(fixture.window.layers(), (QList<Screen *>{fixture.login}));
        QVERIFY(!fixture.login->isHidden());
        QTRY_VERIFY(mainGuard.isNull());
        QVERIFY(tabGuard.isNull());
    }

    void flipAnimationFinishesTheCallsLater()
    {
        LaunchedWindow fixture;
        RecordingScreen *tab = nullptr;
        NavigationController *main = fixture.mainInterface(&tab);
        fixture.log.clear();
        fixture.login->presentViewController(main, true);
        // With animations on, only the two will-calls run inside present; the did-calls follow
        // when the flip ends, and isInTransition covers that gap.
        QCOMPARE(fixture.log, (QStringList{"L.willDisappear animated", "T1.willAppear animated"}));
        QVERIFY(fixture.window.isInTransition());
        QTRY_COMPARE(fixture.log.size(), 4);
        QVERIFY(!fixture.window.isInTransition());

        fixture.log.clear();
        QPointer<Screen> guard = main;
        // Dismissing from the presenter removes the layer it presented, again with the will-calls
        // at once and the rest later.
        fixture.login->dismissViewControllerAnimated(true);
        QCOMPARE(fixture.log.size(), 2);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(fixture.log, (QStringList{"T1.willDisappear animated", "L.willAppear animated",
                                           "T1.didDisappear animated", "L.didAppear animated"}));
    }

    void aLayerPresentsOneAtATime()
    {
        NoAnimations noAnimations;
        LaunchedWindow fixture;
        fixture.login->presentViewController(fixture.mainInterface(), false);
        QPointer<Screen> second = new RecordingScreen(QStringLiteral("X"), &fixture.log);
        // A layer that already presents one is refused with this warning, present returns false,
        // and the refused screen is deleted rather than left behind.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not presenting.*already presents one")));
        QVERIFY(!fixture.login->presentViewController(second, false));
        QTRY_VERIFY2(second.isNull(), "a refused screen is not leaked");
        QCOMPARE(fixture.window.layers().size(), 2);

        // The presented layer may present one more; dismissing from the root takes both away.
        QPointer<Screen> main = fixture.window.topLayer();
        QPointer<Screen> third = new RecordingScreen(QStringLiteral("Y"), &fixture.log);
        // The presented layer is not the one presenting, so it may present a third layer.
        QVERIFY(main->presentViewController(third, false));
        QCOMPARE(fixture.window.layers().size(), 3);
        fixture.log.clear();
        fixture.login->dismissViewControllerAnimated(false);
        // Dismissing from the root runs calls only for the topmost screen Y and for L; T1, inside
        // the middle layer, gets none.
        QCOMPARE(fixture.log, (QStringList{"Y.willDisappear", "L.willAppear", "Y.didDisappear", "L.didAppear"}));
        QTRY_VERIFY(main.isNull() && third.isNull());

        fixture.log.clear();
        // With nothing presented, dismissing from the root does nothing.
        fixture.login->dismissViewControllerAnimated(false);
        QVERIFY2(fixture.log.isEmpty(), "the root is never dismissed");
    }

    void replacingTheRootDeletesTheOldOne()
    {
        NoAnimations noAnimations;
        LaunchedWindow fixture;
        QPointer<Screen> old = fixture.login;
        fixture.log.clear();
        fixture.window.setRootViewController(new RecordingScreen(QStringLiteral("N"), &fixture.log));
        // The new root is loaded when it is set, then the swap follows the same will, will, did,
        // did order as a present.
        QCOMPARE(fixture.log, (QStringList{"N.load", "L.willDisappear", "N.willAppear", "L.didDisappear", "N.didAppear"}));
        QTRY_VERIFY(old.isNull());
    }
};

VG_TEST(RootWindowTest)
#include "RootWindowTest.moc"
