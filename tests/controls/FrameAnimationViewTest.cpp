/*
 * Tests a frame animation view that shows a still image when idle and, while animating, steps
 * through frames produced on demand by a callback. Each test sets the still, the frame source, a
 * total duration and a repeat count, then drives startAnimating and stopAnimating. It reads back
 * the shown image, the current frame, the completed cycles and the finished signal, using short
 * durations so that polling waits end quickly.
 */
#include "FrameAnimationView.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QImage filled(const QColor &colour)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

class FrameAnimationViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void playsEachFrameAndStopsAfterItsCycles()
    {
        FrameAnimationView view;
        const QImage still = filled(Qt::black);
        view.setImage(still);
        // The generator is called with a frame index, so the four frames have hues 0, 60, 120 and
        // 180; each later comparison rebuilds the expected frame from the same formula.
        view.setAnimationImages(4, [](int index) { return filled(QColor::fromHsv(index * 60, 255, 255)); });
        view.setAnimationDuration(800);   // 200 ms a frame, long enough to be seen by the polls
        view.setAnimationRepeatCount(2);
        // The spy is attached before startAnimating so that no emission can happen before it is
        // listening.
        QSignalSpy finished(&view, &FrameAnimationView::animationFinished);
        QCOMPARE(view.shownImage(), still);

        view.startAnimating();
        QVERIFY(view.isAnimating());
        // Frame 0 is expected at once, before any timer has fired.
        QCOMPARE(view.shownImage(), filled(QColor::fromHsv(0, 255, 255)));
        // Frame 3 is the last of four, with hue 3 × 60 = 180, which is what the next comparison
        // rebuilds.
        QTRY_COMPARE(view.currentFrame(), 3);
        QCOMPARE(view.shownImage(), filled(QColor::fromHsv(180, 255, 255)));
        // Two cycles of 800 ms take about 1600 ms, so the 4000 ms wait leaves room for slow
        // timers.
        QVERIFY(finished.wait(4000));
        QVERIFY(!view.isAnimating());
        QCOMPARE(view.completedCycles(), 2);
        // After the last cycle the view goes back to the still image, not the last frame.
        QCOMPARE(view.shownImage(), still);
        // One signal for the whole run, not one per cycle.
        QCOMPARE(finished.size(), 1);
    }

    void stopShowsTheStillAndRestartBeginsAtTheFirstFrame()
    {
        FrameAnimationView view;
        view.setImage(filled(Qt::black));
        view.setAnimationImages(3, [](int index) { return filled(QColor::fromHsv(index * 90, 255, 255)); });
        // With 30 ms over 3 frames each frame lasts about 10 ms, so the current frame moves past 0
        // quickly.
        view.setAnimationDuration(30);
        view.startAnimating();
        QTRY_VERIFY(view.currentFrame() > 0);
        // Stopping in the middle of a cycle has to restore the still image, which the next
        // comparison checks.
        view.stopAnimating();
        QVERIFY(!view.isAnimating());
        QCOMPARE(view.shownImage(), filled(Qt::black));
        view.startAnimating();
        // A restart resets both the frame index and the cycle count rather than resuming where it
        // stopped.
        QCOMPARE(view.currentFrame(), 0);
        QCOMPARE(view.completedCycles(), 0);
    }

    void withoutFramesNothingStarts()
    {
        FrameAnimationView view;
        // No frame source has been set, so the start call is expected to do nothing.
        view.startAnimating();
        QVERIFY(!view.isAnimating());
    }
};

VG_TEST(FrameAnimationViewTest)
#include "FrameAnimationViewTest.moc"
