/*
 * Checks the overlays drawn over a window: the shared ModalPopup, Popover and FloatingPanel. Each
 * test shows a window 320 wide, presents content on it, and watches RecordingScreen's log, the
 * overlay's signals and QPointers to see when content appears, disappears and is deleted. Content
 * without a parent becomes the overlay's to delete, while content with a parent goes back to it.
 */
#include "FloatingPanel.h"
#include "ModalPopup.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "Popover.h"
#include "RecordingScreen.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class OverlaysTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modalPopupClosesByItsButtonOrATapOutside_data()
    {
        QTest::addColumn<bool>("byTapOutside");
        QTest::newRow("close button") << false;
        QTest::newRow("tap outside") << true;
    }

    void modalPopupClosesByItsButtonOrATapOutside()
    {
        QFETCH(bool, byTapOutside);
        NoAnimations noAnimations;
        QWidget window;
        window.resize(320, 568);
        window.show();
        QStringList log;
        QPointer<RecordingScreen> content = new RecordingScreen(QStringLiteral("P"), &log);
        content->resize(280, 200);
        // The popup is a single shared instance reused across tests, so each test leaves it
        // hidden.
        ModalPopup *popup = ModalPopup::shared();
        QSignalSpy hidden(popup, &DimmedOverlay::didHide);
        popup->showWithContentView(content, true, &window);
        QVERIFY(popup->isShowing());
        QCOMPARE(popup->parentWidget(), &window);
        // The panel is centred: (320 - 280) / 2 = 20 across and (568 - 200) / 2 = 184 down.
        QCOMPARE(popup->panelRect(), QRect(20, 184, 280, 200));
        QCOMPARE(log, (QStringList{"P.load", "P.willAppear animated", "P.didAppear animated"}));

        if (byTapOutside) {
            // The point (5, 5) lies outside the panel, in the dimmed area.
            QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            QTest::mouseClick(popup->closeButton(), Qt::LeftButton);
        }
        QVERIFY(!popup->isShowing());
        QCOMPARE(hidden.size(), 1);
        // Closing either way runs the disappearance calls once and emits didHide once.
        QCOMPARE(log.mid(3), (QStringList{"P.willDisappear animated", "P.didDisappear animated"}));
        QTRY_VERIFY2(content.isNull(), "content without a parent is the popup's");
    }

    void modalPopupGivesBackContentThatHasAParent()
    {
        NoAnimations noAnimations;
        QWidget window;
        window.resize(320, 568);
        window.show();
        QWidget menu;
        auto *content = new QLabel(QStringLiteral("popup"), &menu);
        content->hide();
        ModalPopup::shared()->showWithContentView(content, false, &window);
        QTest::mouseClick(ModalPopup::shared(), Qt::LeftButton, {}, ModalPopup::shared()->panelRect().center());
        QVERIFY2(ModalPopup::shared()->isShowing(), "a tap on the popup itself keeps it");
        // Hidden directly; after the deferred deletions run, the label is back under menu and
        // hidden, not deleted.
        ModalPopup::shared()->hideAnimated(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(content->parentWidget(), &menu);
        QVERIFY(content->isHidden());
    }

    void popoverReportsItsDismissalOnce()
    {
        QWidget view;
        view.resize(320, 504);
        view.show();
        QPointer<QWidget> panel = new QWidget;
        panel->resize(230, 120);
        // Shown at (240, 40) on a 320 by 504 view; the bubble stays inside the view and starts one
        // arrow size below the point.
        QPointer<Popover> popover =
            Popover::showAtPoint(QPoint(240, 40), &view, QStringLiteral("select"), panel);
        QVERIFY(popover);
        QCOMPARE(popover->parentWidget(), &view);
        QCOMPARE(popover->title(), QStringLiteral("select"));
        const QRect bubble = popover->bubbleRect();
        QVERIFY(view.rect().contains(bubble));
        QCOMPARE(bubble.top(), 40 + Popover::kArrowSize);
        QSignalSpy dismissed(popover, &Popover::didDismiss);

        // A tap inside the bubble keeps it; a tap at (5, 480), outside it, dismisses it and emits
        // didDismiss.
        QTest::mouseClick(popover, Qt::LeftButton, {}, bubble.center());
        QCOMPARE(dismissed.size(), 0);
        QTest::mouseClick(popover, Qt::LeftButton, {}, QPoint(5, 480));
        QCOMPARE(dismissed.size(), 1);
        QVERIFY2(popover->parentWidget() != &view, "no longer on the view once dismissed");
        // A second dismiss emits nothing more, and both the popover and its parentless panel are
        // deleted later.
        popover->dismiss();
        QCOMPARE(dismissed.size(), 1);
        QTRY_VERIFY(popover.isNull() && panel.isNull());
    }

    void floatingPanelShowsTheScreenWithABar()
    {
        NoAnimations noAnimations;
        QWidget window;
        window.resize(320, 568);
        window.show();
        QStringList log;
        auto *screen = new RecordingScreen(QStringLiteral("D"), &log);
        screen->setTitle(QStringLiteral("Device"));
        // The screen is wrapped in a NavigationController whose bar shows its title at the bar
        // height FloatingPanel uses, and it is sized to the default panel size.
        QPointer<FloatingPanel> panel = FloatingPanel::present(screen, true, &window);
        QVERIFY(panel);
        // current() is the panel now shown.
        QCOMPARE(FloatingPanel::current(), panel.data());
        QCOMPARE(panel->screen(), screen);
        NavigationController *navigation = screen->navigationController();
        QVERIFY(navigation);
        QCOMPARE(navigation->navigationBar()->titleText(), QStringLiteral("Device"));
        QCOMPARE(navigation->navigationBar()->height(), NavigationBar::kBarHeight);
        QCOMPARE(screen->size(), FloatingPanel::kDefaultSize);
        QCOMPARE(log, (QStringList{"D.load", "D.willAppear animated", "D.didAppear animated"}));

        // Another panel replaces this one.
        QPointer<Screen> firstScreen = screen;
        // Presenting a second panel without animation makes the first screen disappear without the
        // animated tag, then deletes the first panel and its screen.
        FloatingPanel *second = FloatingPanel::present(new RecordingScreen(QStringLiteral("E"), &log), false, &window);
        QCOMPARE(log.mid(3, 2), (QStringList{"D.willDisappear", "D.didDisappear"}));
        QTRY_VERIFY(panel.isNull() && firstScreen.isNull());
        // Dismissing the last panel leaves no current one.
        second->dismiss(false);
        QTRY_VERIFY(!FloatingPanel::current());
    }
};

VG_TEST(OverlaysTest)
#include "OverlaysTest.moc"
