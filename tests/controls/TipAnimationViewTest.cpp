/*
 * Tests a banner that slides in from a parent's top edge, holds, slides back and deletes itself.
 * Its move, hold and removal times are set through a static setTiming, which cleanup resets after
 * each test. animationStopped fires with "go" when the slide in ends and with "back" when the
 * slide out ends. A removal delay deletes the banner even when the slides do not finish, and two
 * banners created with different timings keep their own holds.
 */
#include "TestRegistry.h"
#include "TipAnimationView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

using namespace std::chrono_literals;

class TipAnimationViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Resets the shared timing to an empty value, so no test's timing carries over into the next.
    void cleanup() { TipAnimationView::setTiming({}); }

    void slidesInHoldsAndLeaves_data()
    {
        QTest::addColumn<bool>("isDown");
        QTest::addColumn<int>("startY");
        QTest::addColumn<int>("shownY");
        // The banner is 34 high. Going down, it starts fully above the parent's top and ends at 0;
        // going up, it starts at 0 and ends fully above the top.
        QTest::newRow("down from above the top") << true << -34 << 0;
        QTest::newRow("up from the top") << false << 0 << -34;
    }
    void slidesInHoldsAndLeaves()
    {
        QFETCH(bool, isDown);
        QFETCH(int, startY);
        QFETCH(int, shownY);
        TipAnimationView::setTiming({.move = 40ms, .hold = 150ms, .removal = 5s});
        QWidget parent;
        parent.resize(320, 400);
        parent.show();

        QPointer<TipAnimationView> tip =
            new TipAnimationView(QRect(0, startY, 320, 34), isDown, QStringLiteral("<b>12</b> devices"),
                                 TipAnimationView::kListColor, &parent);
        // Where the banner stands and how long it has lived when each slide ends.
        struct Stop { QString id; int y; qint64 at; };
        QList<Stop> stops;
        QElapsedTimer clock;
        clock.start();
        connect(tip.data(), &TipAnimationView::animationStopped, this,
                [&](const QString &id) { stops << Stop{id, tip->y(), clock.elapsed()}; });
        QCOMPARE(tip->y(), startY);
        QCOMPARE(tip->lblTitle()->text(), QStringLiteral("<b>12</b> devices"));
        // The title stays plain text, so the markup in "<b>12</b> devices" is shown literally.
        QCOMPARE(tip->lblTitle()->textFormat(), Qt::PlainText);

        QTRY_COMPARE(stops.size(), 1);
        QCOMPARE(stops.at(0).id, QStringLiteral("go"));
        QCOMPARE(stops.at(0).y, shownY);
        QVERIFY(tip->isVisible());

        QTRY_COMPARE(stops.size(), 2);
        QCOMPARE(stops.at(1).id, QStringLiteral("back"));
        QCOMPARE(stops.at(1).y, startY);
        // The gap between the two stops covers at least the 150 ms hold.
        QVERIFY2(stops.at(1).at - stops.at(0).at >= 150, "holds in sight, then slides back");
        QTRY_VERIFY(tip.isNull());
    }

    // Slides that never end (held far longer than the removal) still leave at the removal time.
    void removedAtTheLatestAfterTheRemovalDelay()
    {
        // A 60 s hold outlasts the 100 ms removal, so the banner is deleted with only the "go"
        // stop reported.
        TipAnimationView::setTiming({.move = 20ms, .hold = 60s, .removal = 100ms});
        QWidget parent;
        parent.resize(320, 400);
        QPointer<TipAnimationView> tip = TipAnimationView::showOn(&parent, QStringLiteral("3"));
        QSignalSpy stopped(tip.data(), &TipAnimationView::animationStopped);
        QTRY_VERIFY(tip.isNull());
        QCOMPARE(stopped.count(), 1);
    }

    void unfinishedSlideEndsTheSequence()
    {
        TipAnimationView::setTiming({.move = 20ms, .hold = 20ms, .removal = 5s});
        QWidget parent;
        QPointer<TipAnimationView> tip = TipAnimationView::showOn(&parent, QStringLiteral("3"));
        QSignalSpy stopped(tip.data(), &TipAnimationView::animationStopped);
        // Stopping a slide as unfinished emits nothing and leaves the banner alive, since the 5 s
        // removal has not passed.
        tip->stop(QStringLiteral("go"), false);
        tip->stop(QStringLiteral("back"), false);
        QVERIFY(tip && stopped.isEmpty());
    }

    // Over a scrolled list the banner still slides into the visible top, not the top of the content.
    void listBannerShowsAtTheVisibleTop()
    {
        TipAnimationView::setTiming({.move = 20ms, .hold = 5s, .removal = 10s});
        QStringListModel model(QStringList(200, QStringLiteral("row")));
        QListView list;
        list.setModel(&model);
        list.resize(300, 400);
        list.show();
        // Once scrolled to the end, the top of the content lies far above the view.
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QPointer<TipAnimationView> tip = TipAnimationView::showOn(&list, QStringLiteral("200"));
        // showOn places the banner one banner height above the visible top, at the list's full
        // width.
        QCOMPARE(tip->geometry(), QRect(0, -34, 300, 34));
        QSignalSpy stopped(tip.data(), &TipAnimationView::animationStopped);
        QTRY_COMPARE(stopped.count(), 1);
        QCOMPARE(tip->pos(), QPoint(0, 0));
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->parentWidget(), &list);   // over the viewport, not inside the scrolled content
    }

    void twoBannersMoveIndependently()
    {
        TipAnimationView::setTiming({.move = 30ms, .hold = 30ms, .removal = 5s});
        QWidget parent;
        parent.resize(320, 400);
        QPointer<TipAnimationView> first = TipAnimationView::showOn(&parent, QStringLiteral("1"));
        // The second banner gets a 400 ms hold, while the first keeps the 30 ms hold it was
        // created with.
        TipAnimationView::setTiming({.move = 30ms, .hold = 400ms, .removal = 5s});
        QPointer<TipAnimationView> second = TipAnimationView::showOn(&parent, QStringLiteral("2"));
        QTRY_VERIFY(first.isNull());
        QVERIFY(second);
        QCOMPARE(second->y(), 0);
        QTRY_VERIFY(second.isNull());
    }
};

VG_TEST(TipAnimationViewTest)
#include "TipAnimationViewTest.moc"
