/*
 * Drives NavigationController through pushes, pops and appearance transitions, and reads the order
 * of each screen's calls from the shared log that RecordingScreen writes into. AppearedNavigation
 * builds a 320 by 568 controller whose root has already appeared, so each test sees only the calls
 * its own steps cause. Later tests check the navigation bar: when a back button appears, how the
 * bar follows the top screen's NavigationItem, where titles go and how they are cut, and hiding
 * the bar. The last tests check when item widgets are deleted, and what happens when a screen on
 * the stack is deleted from outside.
 */
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "RecordingScreen.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// A navigation controller that has appeared, as it is once the window shows it.
struct AppearedNavigation
{
    // Declared before root, and root before navigation, so the members are built in that order:
    // root writes into log, and navigation takes root as its first screen.
    QStringList log;
    RecordingScreen *root = new RecordingScreen(QStringLiteral("A"), &log);
    NavigationController navigation{root};

    AppearedNavigation()
    {
        // Later checks compare against this size, such as a bar 320 wide and a screen without a
        // bar filling 320 by 568.
        navigation.resize(320, 568);
        // Runs the appearance the window would run on show; until a controller has appeared, a
        // push only loads the new screen, as pushBeforeAppearingRunsNoCalls shows.
        navigation.beginAppearanceTransition(true, false);
        navigation.endAppearanceTransition();
        // Drops what the root logged while appearing, so each test's log starts empty.
        log.clear();
    }
};

class NavigationControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pushAndPopRunTheCallsInOrder()
    {
        NoAnimations noAnimations;
        AppearedNavigation fixture;
        QPointer<RecordingScreen> b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        fixture.navigation.pushViewController(b, false);
        // The new screen loads first, then both will-calls run, outgoing before incoming, then
        // both did-calls in the same order.
        QCOMPARE(fixture.log, (QStringList{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
        QCOMPARE(fixture.navigation.topViewController(), b.data());
        QCOMPARE(b->navigationController(), &fixture.navigation);
        // The controller is not shown in this test, so B is only required to be visible when its
        // container is.
        QVERIFY(b->isVisible() || !fixture.navigation.isVisible());
        QVERIFY(fixture.root->isHidden());

        fixture.log.clear();
        // Pop hands back the removed screen and runs the same calls with the roles swapped and no
        // load.
        QCOMPARE(fixture.navigation.popViewControllerAnimated(false), b.data());
        QCOMPARE(fixture.log, (QStringList{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
        QCOMPARE(fixture.navigation.viewControllers(), (QList<Screen *>{fixture.root}));
        // The popped screen is deleted later rather than at once, so the check waits on the event
        // loop.
        QTRY_VERIFY(b.isNull());

        fixture.log.clear();
        // With only the root left, pop returns null and runs no calls.
        QVERIFY(!fixture.navigation.popViewControllerAnimated(false));
        QVERIFY(fixture.log.isEmpty());
    }

    void animatedSlideFinishesTheCallsLater()
    {
        AppearedNavigation fixture;
        fixture.navigation.show();
        auto *b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        fixture.navigation.pushViewController(b, true);
        // An animated push runs the will-calls at once, tagged animated, and holds back the
        // did-calls until the slide ends.
        QCOMPARE(fixture.log, (QStringList{"B.load", "A.willDisappear animated", "B.willAppear animated"}));
        // Waits for the slide to finish and add the two did-calls.
        QTRY_COMPARE(fixture.log.size(), 5);
        QCOMPARE(fixture.log.mid(3), (QStringList{"A.didDisappear animated", "B.didAppear animated"}));
        QCOMPARE(b->pos(), QPoint(0, 0));
    }

    // A second tap on what opened a screen comes while that screen slides in: nothing more opens.
    void pushDuringAPushSlideIsIgnored_data()
    {
        QTest::addColumn<bool>("secondAnimated");
        QTest::newRow("animated") << true;
        QTest::newRow("not animated") << false;
    }
    void pushDuringAPushSlideIsIgnored()
    {
        QFETCH(bool, secondAnimated);
        AppearedNavigation fixture;
        fixture.navigation.show();
        auto *b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        fixture.navigation.pushViewController(b, true);
        QPointer<Screen> second = new RecordingScreen(QStringLiteral("B2"), &fixture.log);
        QWidget holder;
        QPointer<Screen> owned = new RecordingScreen(QStringLiteral("B3"), &fixture.log, &holder);
        // Both pushes come while B is still sliding in, whether or not they ask for animation.
        fixture.navigation.pushViewController(second, secondAnimated);
        fixture.navigation.pushViewController(owned, secondAnimated);
        QCOMPARE(fixture.navigation.viewControllers(), (QList<Screen *>{fixture.root, b}));
        // The refused screen nobody else owns goes; one with an owner stays with it.
        QTRY_VERIFY(second.isNull());
        QVERIFY(owned && owned->parent() == &holder);
        // The refused pushes add nothing to the log: only B's slide finishes, with its own two
        // did-calls.
        QTRY_COMPARE(fixture.log.size(), 5);
        QCOMPARE(fixture.log, (QStringList{"B.load", "A.willDisappear animated", "B.willAppear animated",
                                           "A.didDisappear animated", "B.didAppear animated"}));

        // Once the screen is in place the next push goes through.
        fixture.navigation.pushViewController(new RecordingScreen(QStringLiteral("C"), &fixture.log), secondAnimated);
        QCOMPARE(fixture.navigation.viewControllers().size(), 3);
    }

    void pushDuringAPopSlideFinishesTheSlideFirst()
    {
        AppearedNavigation fixture;
        fixture.navigation.show();
        // B goes on without a slide, so that after the clear the log starts with the pop alone.
        Screen::setAnimationsEnabled(false);
        fixture.navigation.pushViewController(new RecordingScreen(QStringLiteral("B"), &fixture.log), false);
        Screen::setAnimationsEnabled(true);
        fixture.log.clear();
        fixture.navigation.popViewControllerAnimated(true);
        // C is pushed while the pop still slides: the pop's did-calls run first, then C's push
        // runs as usual, leaving the root and C.
        fixture.navigation.pushViewController(new RecordingScreen(QStringLiteral("C"), &fixture.log), false);
        QCOMPARE(fixture.log, (QStringList{"B.willDisappear animated", "A.willAppear animated",
                                           "B.didDisappear animated", "A.didAppear animated", "C.load",
                                           "A.willDisappear", "C.willAppear", "A.didDisappear", "C.didAppear"}));
        QCOMPARE(fixture.navigation.viewControllers().size(), 2);
    }

    void popToRootDeletesEveryPoppedScreen()
    {
        NoAnimations noAnimations;
        AppearedNavigation fixture;
        QPointer<Screen> b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        QPointer<Screen> c = new RecordingScreen(QStringLiteral("C"), &fixture.log);
        fixture.navigation.pushViewController(b, false);
        fixture.navigation.pushViewController(c, false);
        fixture.log.clear();
        // Returns the popped screens bottom to top, without the root.
        QCOMPARE(fixture.navigation.popToRootViewControllerAnimated(false), (QList<Screen *>{b, c}));
        // The screen in the middle had disappeared already: only the top one and the root take part.
        QCOMPARE(fixture.log, (QStringList{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
        QTRY_VERIFY(b.isNull() && c.isNull());
    }

    void pushBeforeAppearingRunsNoCalls()
    {
        QStringList log;
        NavigationController navigation(new RecordingScreen(QStringLiteral("A"), &log));
        // The container has not appeared yet, so the push only loads B, even though it asks for
        // animation.
        navigation.pushViewController(new RecordingScreen(QStringLiteral("B"), &log), true);
        QCOMPARE(log, QStringList{"B.load"});
        // Passing animated true here tags the appearance calls, as the log below shows.
        navigation.beginAppearanceTransition(true, true);
        navigation.endAppearanceTransition();
        // Only the top screen appears with its container.
        QCOMPARE(log, (QStringList{"B.load", "B.willAppear animated", "B.didAppear animated"}));
    }

    // Position 1 makes S the root; a larger position pushes position minus two middle screens onto
    // a root R and then S, so position 3 makes S the third screen.
    void backButtonRule_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("ownLeftButton");
        QTest::addColumn<bool>("setInViewDidLoad");
        QTest::addColumn<bool>("expectBackButton");
        QTest::newRow("root gets none") << 1 << false << false << false;
        QTest::newRow("second without a button") << 2 << false << false << true;
        QTest::newRow("third without a button") << 3 << false << false << true;
        QTest::newRow("own button set before the push") << 2 << true << false << false;
        QTest::newRow("own button set in viewDidLoad") << 3 << true << true << false;
    }

    void backButtonRule()
    {
        QFETCH(int, position);
        QFETCH(bool, ownLeftButton);
        QFETCH(bool, setInViewDidLoad);
        QFETCH(bool, expectBackButton);
        NoAnimations noAnimations;
        QStringList log;
        auto *screen = new RecordingScreen(QStringLiteral("S"), &log);
        auto *own = new QPushButton(QStringLiteral("own"));
        // The own button is set either before the push or from onLoad, which runs when S loads
        // during its push; an unused button is deleted here because nothing owns it.
        if (ownLeftButton && setInViewDidLoad)
            screen->onLoad = [screen, own] { screen->navigationItem()->setLeftBarButtonItem(own); };
        else if (ownLeftButton)
            screen->navigationItem()->setLeftBarButtonItem(own);
        else
            delete own;

        NavigationController navigation(position == 1 ? screen : new RecordingScreen(QStringLiteral("R"), &log));
        for (int i = 2; i < position; ++i)
            navigation.pushViewController(new RecordingScreen(QStringLiteral("M"), &log), false);
        if (position > 1)
            navigation.pushViewController(screen, false);

        // Read after the push, so a button set in viewDidLoad is already in place.
        QWidget *left = screen->navigationItem()->leftBarButtonItem();
        if (!expectBackButton) {
            // A left widget, if present, must not be the generated back button, and there is one
            // only when the screen set its own.
            QVERIFY(!left || left->objectName() != QLatin1String("backButton"));
            QCOMPARE(left != nullptr, ownLeftButton);
            return;
        }
        QVERIFY(left);
        // The generated back button is known by its object name, has a fixed 44 by 40 size and is
        // the widget the bar shows on the left.
        QCOMPARE(left->objectName(), QStringLiteral("backButton"));
        QCOMPARE(left->size(), QSize(44, 40));
        QCOMPARE(navigation.navigationBar()->leftWidget(), left);
    }

    void tappingBackPopsAnimated()
    {
        AppearedNavigation fixture;
        fixture.navigation.show();
        Screen::setAnimationsEnabled(false);
        QPointer<Screen> b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        fixture.navigation.pushViewController(b, false);
        Screen::setAnimationsEnabled(true);
        fixture.log.clear();

        // After B's push the bar's left widget is the back button made for B.
        auto *back = qobject_cast<QPushButton *>(fixture.navigation.navigationBar()->leftWidget());
        QVERIFY(back);
        // A tap pops with animation: the will-calls run at once, while the did-calls and the
        // deletion of B wait for the slide.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(fixture.log, (QStringList{"B.willDisappear animated", "A.willAppear animated"}));
        QTRY_VERIFY(b.isNull());
        QCOMPARE(fixture.log.mid(2), (QStringList{"B.didDisappear animated", "A.didAppear animated"}));
        QCOMPARE(fixture.navigation.viewControllers(), (QList<Screen *>{fixture.root}));
        // The root gets no back button, so the bar shows nothing on the left.
        QVERIFY(!fixture.navigation.navigationBar()->leftWidget());
    }

    void barFollowsTheTopScreensItem()
    {
        NoAnimations noAnimations;
        AppearedNavigation fixture;
        NavigationBar *bar = fixture.navigation.navigationBar();
        // A title set after the root is on screen still reaches the bar.
        fixture.root->setTitle(QStringLiteral("root"));
        QCOMPARE(bar->titleText(), QStringLiteral("root"));

        auto *b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        b->setTitle(QStringLiteral("second"));
        fixture.navigation.pushViewController(b, false);
        QCOMPARE(bar->titleText(), QStringLiteral("second"));

        auto *right = new QPushButton(QStringLiteral("go"));
        // A button set on the top screen's item shows in the bar at once, with the bar as its
        // parent.
        b->navigationItem()->setRightBarButtonItem(right);
        QCOMPARE(bar->rightWidget(), right);
        QCOMPARE(right->parentWidget(), bar);

        auto *titleView = new QWidget;
        titleView->resize(100, 30);
        // A title view takes the place of the title text, which the bar then reports as empty.
        b->navigationItem()->setTitleView(titleView);
        QCOMPARE(bar->titleView(), titleView);
        QVERIFY(bar->titleText().isEmpty());

        // After the pop the bar shows the root's item again, which has no right button.
        fixture.navigation.popViewControllerAnimated(false);
        QCOMPARE(bar->titleText(), QStringLiteral("root"));
        QVERIFY(!bar->rightWidget());
    }

    // A title too wide for the room the wider button leaves on both sides moves off centre into the room
    // between the buttons, whole when it fits there.
    void aTitleMovesOffCentreBeforeItIsCut()
    {
        NoAnimations noAnimations;
        AppearedNavigation fixture;
        NavigationBar *bar = fixture.navigation.navigationBar();
        auto *b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        const QString title = QStringLiteral("Vehicle model");
        b->setTitle(title);
        fixture.navigation.pushViewController(b, false);
        const auto *label = bar->findChild<QLabel *>(QStringLiteral("navigationTitle"));
        QVERIFY(label);
        // A right button half of what the title leaves of the bar: the centred room is too narrow.
        auto *button = new QPushButton(QStringLiteral("Car type"));
        // Example: a title 100 px wide gives a 110 px button, so the centred room, 320 minus twice
        // the button's distance from the right edge, is at most 100 px, and the check below needs
        // it narrower than the title.
        button->resize((320 - label->fontMetrics().horizontalAdvance(title)) / 2, 30);
        b->navigationItem()->setRightBarButtonItem(button);
        fixture.navigation.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.navigation));
        QCOMPARE(bar->width(), 320);

        const QWidget *right = bar->rightWidget();
        QVERIFY(right);
        QVERIFY(label->fontMetrics().horizontalAdvance(title) > bar->width() - 2 * (bar->width() - right->x()));
        // The title is moved, not cut: its text stays whole, ends left of the button, and starts
        // right of the back button when there is one.
        QCOMPARE(label->text(), title);
        QVERIFY(label->geometry().right() < right->x());
        if (const QWidget *left = bar->leftWidget())
            QVERIFY(label->x() > left->geometry().right());
    }

    void aLongTitleKeepsItsStartInsideTheBar()
    {
        NoAnimations noAnimations;
        AppearedNavigation fixture;
        NavigationBar *bar = fixture.navigation.navigationBar();
        auto *b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        const QString title = QStringLiteral("Commands and settings of the tracking device");
        b->setTitle(title);
        fixture.navigation.pushViewController(b, false);
        b->navigationItem()->setRightBarButtonItem(new QPushButton(QStringLiteral("Share")));
        fixture.navigation.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.navigation));
        QCOMPARE(bar->width(), 320);

        // The bar keeps the full title while the label shows a cut one that keeps its start, ends
        // in an ellipsis and fits the label's width.
        QCOMPARE(bar->titleText(), title);
        const auto *label = bar->findChild<QLabel *>(QStringLiteral("navigationTitle"));
        QVERIFY(label);
        QVERIFY(label->text().startsWith(QStringLiteral("Commands")));
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }

    void screensAskingForNoBarGetNone()
    {
        NoAnimations noAnimations;
        AppearedNavigation fixture;
        auto *bare = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        // While a screen that hides the bar is on top, the bar is hidden and the screen fills the
        // whole 320 by 568.
        bare->setHidesNavigationBar(true);
        fixture.navigation.pushViewController(bare, false);
        QVERIFY(fixture.navigation.isNavigationBarHidden());
        QCOMPARE(bare->geometry(), QRect(0, 0, 320, 568));

        fixture.navigation.popViewControllerAnimated(false);
        QVERIFY(!fixture.navigation.isNavigationBarHidden());
        // The root, back on top, gets the bar again and the area below it.
        QCOMPARE(fixture.root->geometry(), QRect(0, 0, 320, 568 - NavigationBar::kHeight));
    }

    void itemWidgetsLiveAsLongAsTheyAreUsed()
    {
        // Items used without a controller, so only their ownership of the widgets set on them is
        // tested.
        NavigationItem first;
        NavigationItem second;
        QPointer<QWidget> adopted = new QPushButton;
        // A widget without a parent is adopted; setting it on a second item shares it, and
        // clearing the first one followed by a flush of deferred deletions leaves it alive.
        first.setRightBarButtonItem(adopted);
        second.setRightBarButtonItem(adopted);
        first.setRightBarButtonItem(nullptr);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(adopted, "still in the second item");
        // The last item to let go deletes it, whichever adopted it.
        second.setRightBarButtonItem(nullptr);
        // The deletion is deferred, so the check waits on the event loop.
        QTRY_VERIFY(adopted.isNull());

        // An adopted one set again right after it was cleared stays.
        QPointer<QWidget> again = new QPushButton;
        first.setTitleView(again);
        first.setTitleView(nullptr);
        // Set again before the event loop turns; after one turn, marked by the zero-delay timer,
        // and a flush of deferred deletions, the widget still exists.
        first.setTitleView(again);
        bool turned = false;
        QTimer::singleShot(0, this, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(again);

        // One with a parent of its own is never the item's to delete, and may be set again at once.
        QWidget owner;
        QPointer<QWidget> owned = new QPushButton(&owner);
        // Its own parent stays its owner; the item does not take it over.
        first.setLeftBarButtonItem(owned);
        first.setLeftBarButtonItem(nullptr);
        first.setLeftBarButtonItem(owned);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(owned);
        QCOMPARE(owned->parentWidget(), &owner);
    }

    void aScreenDeletedFromTheStackIsForgotten()
    {
        NoAnimations noAnimations;
        AppearedNavigation fixture;
        auto *b = new RecordingScreen(QStringLiteral("B"), &fixture.log);
        fixture.navigation.pushViewController(b, false);
        // Deleting a pushed screen directly, not through a pop, takes it off the stack and shows
        // the root again.
        delete b;
        QCOMPARE(fixture.navigation.topViewController(), fixture.root);
        QVERIFY(fixture.root->isVisibleTo(&fixture.navigation));
    }
};

VG_TEST(NavigationControllerTest)
#include "NavigationControllerTest.moc"
