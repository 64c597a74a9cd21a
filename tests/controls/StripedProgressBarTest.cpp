/*
 * Checks a progress bar of whole steps: setValue clamps into 0..100, advance adds one step and
 * reports when the bar is full, the fill is painted in proportion across the track, and the
 * stripes slide only while animating and shown. Each test builds its own bar, so no state passes
 * from one test to the next.
 */
#include "StripedProgressBar.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

class StripedProgressBarTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs the value passed to setValue with the value read back: -5 reads 0, 150 reads
    // 100, and only a value of 100 counts as full.
    void valuesAreWholeStepsWithinTheBar_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("full");
        QTest::newRow("below empty") << -5 << 0 << false;
        QTest::newRow("one short") << 99 << 99 << false;
        QTest::newRow("full") << 100 << 100 << true;
        QTest::newRow("beyond full") << 150 << 100 << true;
    }

    void valuesAreWholeStepsWithinTheBar()
    {
        QFETCH(int, set);
        QFETCH(int, value);
        QFETCH(bool, full);
        StripedProgressBar bar;
        bar.setValue(set);
        QCOMPARE(bar.value(), value);
        QCOMPARE(bar.isFull(), full);
        // fraction is the clamped value over 100, so 99 gives 0.99 and 150 gives 1.0, not 1.5.
        QCOMPARE(bar.fraction(), value / 100.0);
    }

    void aHundredStepsFillTheBarExactly()
    {
        StripedProgressBar bar;
        QSignalSpy changes(&bar, &StripedProgressBar::valueChanged);
        // Starting from zero, kSteps - 1 calls each add one step without filling the bar, and the
        // next call fills it.
        for (int i = 1; i < StripedProgressBar::kSteps; ++i)
            QVERIFY(!bar.advance());
        QVERIFY(bar.advance());
        QCOMPARE(bar.fraction(), 1.0);
        // A full bar stays full and says so again; it reports no change.
        QVERIFY(bar.advance());
        QCOMPARE(bar.value(), 100);
        // There are 100 signals, one per step up to full and none from the extra advance. The last
        // one carries 100.
        QCOMPARE(changes.size(), 100);
        QCOMPARE(changes.constLast().constFirst().toInt(), 100);
        QCOMPARE(bar.text(), QStringLiteral("100%"));
    }

    void fillCoversItsShareOfTheTrack_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("coloured");   // columns at the bar's mid height in the fill colour
        QTest::newRow("empty") << 0 << 0;
        // The coloured columns follow the steps in proportion: 25 of 100 steps across 200 pixels
        // gives 50 columns.
        QTest::newRow("a quarter") << 25 << 50;
        QTest::newRow("full") << 100 << 200;
    }

    void fillCoversItsShareOfTheTrack()
    {
        QFETCH(int, steps);
        QFETCH(int, coloured);
        StripedProgressBar bar;
        bar.setFlat(true);
        // With the text off, no glyph lands on the sampled row, y 11 of the 22-pixel height.
        bar.setShowsText(false);
        bar.setColor(QColor(27, 189, 229));
        bar.resize(200, 22);
        bar.setValue(steps);
        const QImage picture = bar.grab().toImage();
        int blue = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, 11);
            // Stripes lighten the fill; the track is grey, so blue well above red marks the fill.
            blue += c.blue() - c.red() > 60 ? 1 : 0;
        }
        // A tolerance of three columns allows for antialiased pixels at the end of the fill. On
        // failure the count is printed.
        QVERIFY2(qAbs(blue - coloured) <= 3, qPrintable(QString::number(blue)));
    }

    void stripesSlideOnlyWhileAnimatingAndShown()
    {
        StripedProgressBar bar;
        bar.resize(200, 22);
        bar.setValue(50);
        bar.setAnimating(true);
        // Turning animation on is not enough while the bar is hidden.
        QVERIFY(!bar.stripesMoving());   // not shown yet
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(bar.stripesMoving());
        const int start = bar.stripeOffset();
        // QTRY_ runs the event loop while it polls, so the timer gets a chance to move the offset.
        // The grab comparison then shows that the movement reaches the painting.
        QTRY_VERIFY(bar.stripeOffset() != start);
        const QImage moving = bar.grab().toImage();
        QTRY_VERIFY(bar.grab().toImage() != moving);

        bar.setAnimating(false);
        QVERIFY(!bar.stripesMoving());   // its timer is all that slides the stripes

        bar.setAnimating(true);
        // Hiding the bar stops the stripes even though animating is still on.
        bar.hide();
        QVERIFY(!bar.stripesMoving());
    }
};

VG_TEST(StripedProgressBarTest)
#include "StripedProgressBarTest.moc"
