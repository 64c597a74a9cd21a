/*
 * Tests the appearance lifecycle of a recording screen by comparing the ordered entries it appends
 * to a shared log. Each test drives beginAppearanceTransition and endAppearanceTransition by hand.
 * The logs show that loading runs once, just before the first appearance. They also show that
 * calls which change no state add nothing, and that plain widget show and hide calls add nothing.
 * A navigation controller takes its own new state before its child's callbacks run, and presenting
 * from a screen outside a root window is refused.
 */
#include "NavigationController.h"
#include "RecordingScreen.h"
#include "TestRegistry.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

class ScreenLifecycleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsOnceBeforeItsFirstAppearance()
    {
        QStringList log;
        RecordingScreen screen(QStringLiteral("S"), &log);
        QVERIFY(log.isEmpty());
        // The loop runs two full appear and disappear rounds, and the expected log has a single
        // S.load, so loading happens only before the first appearance.
        for (int round = 0; round < 2; ++round) {
            screen.beginAppearanceTransition(true, false);
            screen.endAppearanceTransition();
            screen.beginAppearanceTransition(false, false);
            screen.endAppearanceTransition();
        }
        QCOMPARE(log, (QStringList{"S.load", "S.willAppear", "S.didAppear", "S.willDisappear", "S.didDisappear",
                                   "S.willAppear", "S.didAppear", "S.willDisappear", "S.didDisappear"}));
    }

    void callsThatChangeNothingAreIgnored()
    {
        QStringList log;
        RecordingScreen screen(QStringLiteral("S"), &log);
        // Only the animated begin and the first end below reach the log. The opening end, the
        // disappear of a never-shown screen, the repeated appear and the second end each change
        // nothing.
        screen.endAppearanceTransition();
        screen.beginAppearanceTransition(false, false);
        screen.beginAppearanceTransition(true, true);
        screen.beginAppearanceTransition(true, false);
        screen.endAppearanceTransition();
        screen.endAppearanceTransition();
        QCOMPARE(log, (QStringList{"S.load", "S.willAppear animated", "S.didAppear animated"}));
        QCOMPARE(screen.appearState(), Screen::AppearState::Appeared);
    }

    void showAndHideEventsRunNoCalls()
    {
        QStringList log;
        RecordingScreen screen(QStringLiteral("S"), &log);
        screen.show();
        screen.hide();
        screen.showMinimized();
        screen.showNormal();
        QVERIFY(log.isEmpty());
    }

    void leavingWhileStillArrivingEndsAsGone()
    {
        QStringList log;
        RecordingScreen screen(QStringLiteral("S"), &log);
        // Leaving while still Appearing logs willDisappear at once, and the single end then
        // completes the disappearance, so no didAppear is ever logged.
        screen.beginAppearanceTransition(true, false);
        screen.beginAppearanceTransition(false, false);
        screen.endAppearanceTransition();
        QCOMPARE(log, (QStringList{"S.load", "S.willAppear", "S.willDisappear", "S.didDisappear"}));
        QCOMPARE(screen.appearState(), Screen::AppearState::Disappeared);
    }

    void aContainerCallsItselfBeforeItsChild()
    {
        QStringList log;
        auto *inner = new RecordingScreen(QStringLiteral("C"), &log);
        NavigationController navigation(inner);
        int innerSawContainerState = -1;
        // The child records the container's state from inside its own willAppear, which shows that
        // the container is already Appearing when the child is told.
        inner->onWillAppear = [&] { innerSawContainerState = int(navigation.appearState()); };
        navigation.beginAppearanceTransition(true, false);
        QCOMPARE(innerSawContainerState, int(Screen::AppearState::Appearing));
        navigation.endAppearanceTransition();
        QCOMPARE(log, (QStringList{"C.load", "C.willAppear", "C.didAppear"}));
    }

    void presentingOutsideAWindowDeletesTheScreen()
    {
        QStringList log;
        RecordingScreen screen(QStringLiteral("S"), &log);
        // The QPointer turns null once the refused screen is deleted, and QTRY_VERIFY turns the
        // event loop so that a deferred deletion is also seen.
        QPointer<Screen> other = new RecordingScreen(QStringLiteral("O"), &log);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside a root window")));
        QVERIFY(!screen.presentViewController(other, false));
        QTRY_VERIFY(other.isNull());
        QVERIFY(log.isEmpty());
    }
};

VG_TEST(ScreenLifecycleTest)
#include "ScreenLifecycleTest.moc"
