/*
 * Tests WaitingOverlay as a child of a shown view. The overlay covers the view's whole rect,
 * follows its resizes and stops clicks from reaching widgets beneath it. After its animation it
 * hides and emits wasHidden. A delayed hide can be armed, and a later show disarms it. The box
 * grows when details text is set. Each test gets a fresh 320 by 568 view from init, and overlays
 * made with new are children of that view.
 */
#include "TestRegistry.h"
#include "WaitingOverlay.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class WaitingOverlayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_view = std::make_unique<QWidget>();
        m_view->resize(320, 568);
        m_view->show();
        // Geometry checks and synthetic clicks need a window that is really on screen, so the test
        // waits until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // Deleting the view also deletes every overlay and button created with it as parent.
    void cleanup() { m_view.reset(); }

    void showsOverTheViewAndHides()
    {
        auto *overlay = new WaitingOverlay(m_view.get());
        overlay->setAnimationDuration(20ms);
        QCOMPARE(overlay->parentWidget(), m_view.get());
        QVERIFY(!overlay->isVisible());

        overlay->showAnimated(true);
        QVERIFY(overlay->isShowing());
        QVERIFY(overlay->isVisible());
        // The overlay fills the parent exactly, and its box lies inside that area.
        QCOMPARE(overlay->geometry(), m_view->rect());
        QVERIFY(m_view->rect().contains(overlay->boxRect()));

        // The overlay tracks the parent's size, so after this resize it must cover 400 by 300.
        m_view->resize(400, 300);
        QCOMPARE(overlay->geometry(), m_view->rect());

        QSignalSpy hidden(overlay, &WaitingOverlay::wasHidden);
        overlay->hideAnimated(true);
        QVERIFY(!overlay->isShowing());
        // With a 20 ms animation, wasHidden arrives only after the hide finishes; the spy's wait
        // blocks until then or until its default timeout.
        QVERIFY(hidden.wait());
        QVERIFY(!overlay->isVisible());
        QCOMPARE(hidden.size(), 1);
    }

    // The view beneath takes no taps while the overlay is up.
    void blocksTheView()
    {
        auto *button = new QPushButton(QStringLiteral("Go"), m_view.get());
        button->setGeometry(100, 100, 100, 40);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        auto *overlay = new WaitingOverlay(m_view.get());
        overlay->showAnimated(false);
        // The point (150, 120) lies inside the button's 100..200 by 100..140 rect, so only the
        // overlay can keep the click from it.
        QTest::mouseClick(m_view->windowHandle(), Qt::LeftButton, {}, QPoint(150, 120));
        QCOMPARE(clicked.size(), 0);

        overlay->hideAnimated(false);
        QTest::mouseClick(m_view->windowHandle(), Qt::LeftButton, {}, QPoint(150, 120));
        QCOMPARE(clicked.size(), 1);
    }

    // A hide armed for an earlier request does not cut the next one short.
    void hideAfterDelay()
    {
        auto *overlay = new WaitingOverlay(m_view.get());
        // With a zero duration, the delayed hide completes right after its 10 ms delay.
        overlay->setAnimationDuration(0ms);
        QSignalSpy hidden(overlay, &WaitingOverlay::wasHidden);
        overlay->showAnimated(true);
        overlay->hideAfter(10ms);
        QVERIFY(hidden.wait());
        QVERIFY(!overlay->isVisible());

        overlay->showAnimated(true);
        overlay->hideAfter(10ms);
        QVERIFY(overlay->isHideArmed());
        // Showing again while a hide is armed must disarm it, or the earlier delay would hide this
        // newer request.
        overlay->showAnimated(true);
        QVERIFY(!overlay->isHideArmed());
        QVERIFY(overlay->isVisible());
    }

    void textsAndShape()
    {
        WaitingOverlay overlay(m_view.get());
        overlay.setLabelText(QStringLiteral("Loading"));
        const QRect withoutDetails = overlay.boxRect();
        overlay.setDetailsText(QStringLiteral("Swipe right to go back"));
        QCOMPARE(overlay.detailsText(), QStringLiteral("Swipe right to go back"));
        // Details text adds to the box beneath the label, so the box must get taller.
        QVERIFY(overlay.boxRect().height() > withoutDetails.height());
        overlay.setSquare(true);
        // A square box takes equal width and height whatever its texts need.
        QCOMPARE(overlay.boxRect().width(), overlay.boxRect().height());
    }

private:
    std::unique_ptr<QWidget> m_view;
};

VG_TEST(WaitingOverlayTest)
#include "WaitingOverlayTest.moc"
