/*
 * Tests CustomPullToRefresh on a shown QListView by sending synthesized mouse and wheel events to
 * the list's viewport. The control reports to a recording delegate: direction 0 for a pull down at
 * the top and 2 for a pull up at the bottom. PullFixture builds the model, the list and the
 * delegate, puts the scroll bar at the top, middle or bottom, and only then attaches the control
 * and records the viewport's rest geometry. Every refresh is checked as a 30 px shift of the
 * viewport from that rest geometry, with the matching band shown. endRefresh must bring the list
 * back to rest. The fixture switches animations off so that insets apply at once, and cleanup
 * switches them back on after each test.
 */
#include "CustomPullToRefresh.h"
#include "Screen.h"
#include "TestRegistry.h"

#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace {

struct RecordingDelegate : CustomPullToRefreshDelegate
{
    // Keeps every reported direction in call order, plus the control that reported last.
    void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction) override
    {
        control = ptr;
        directions << direction;
    }
    CustomPullToRefresh *control = nullptr;
    QList<int> directions;
};

// Where the fixture leaves the vertical scroll bar before the control is attached.
enum class Scroll { Top, Middle, Bottom };

// A shown 320 x 400 list of 80 px rows with the control on it; animations off, so insets apply at once.
struct PullFixture
{
    // With 2 rows the list has no scroll range, so Top is also the bottom edge, and both pull
    // directions work (see the short-list rows).
    explicit PullFixture(int rows, Scroll scroll = Scroll::Top)
    {
        Screen::setAnimationsEnabled(false);
        QStringList texts;
        for (int row = 0; row < rows; ++row)
            texts << QStringLiteral("device %1").arg(row);
        model.setStringList(texts);
        list.setModel(&model);
        list.setUniformItemSizes(true);
        list.resize(320, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QScrollBar *bar = list.verticalScrollBar();
        // Middle is halfway between the scroll bar's minimum and maximum, which is neither edge,
        // so a pull there must not count.
        bar->setValue(scroll == Scroll::Top ? bar->minimum()
                      : scroll == Scroll::Bottom ? bar->maximum()
                                                 : (bar->minimum() + bar->maximum()) / 2);
        control = new CustomPullToRefresh(&list, &delegate);
        // Captured after the control is attached, so later checks compare against the geometry the
        // control leaves when idle.
        rest = list.viewport()->geometry();
    }

    QWidget *viewport() const { return list.viewport(); }

    void send(QEvent::Type type, QPointF global, Qt::MouseButtons buttons)
    {
        // Events are built with viewport-local and global positions from the same global point, so
        // both stay consistent.
        const QPointF local = viewport()->mapFromGlobal(global);
        // Press and release name the left button as the one that changed; a move names none and
        // only carries the held buttons.
        QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &event);
    }

    // Presses in the middle of the list, moves through each offset (x, y) from the press, releases at the last.
    void drag(const QList<QPoint> &path, bool release = true)
    {
        // Every offset in the path is relative to this press point at the viewport's (160, 200).
        const QPointF start = viewport()->mapToGlobal(QPointF(160, 200));
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (const QPoint &step : path)
            send(QEvent::MouseMove, start + step, Qt::LeftButton);
        if (release)
            send(QEvent::MouseButtonRelease, start + (path.isEmpty() ? QPoint() : path.last()), Qt::NoButton);
    }

    void wheel(int notches)
    {
        const QPointF local(160, 200);
        // One notch is 120 units of angle delta. A positive count scrolls up, which at the top
        // edge pulls the list down.
        QWheelEvent event(local, viewport()->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }

    QStringListModel model;
    QListView list;
    RecordingDelegate delegate;
    CustomPullToRefresh *control = nullptr;
    QRect rest;
};

QList<QPoint> vertical(std::initializer_list<int> offsets)
{
    QList<QPoint> path;
    for (int y : offsets)
        path << QPoint(0, y);
    return path;
}

} // namespace

class CustomPullToRefreshTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The animation switch is global, so it is restored here to keep tests independent.
    void cleanup() { Screen::setAnimationsEnabled(true); }

    void dragPastThresholdRefreshes_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<Scroll>("scroll");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<int>("direction");
        // Every row that refreshes moves at least 30 px at the end: the threshold row stops at
        // exactly 30, and shortOrWrongPullsSendNothing shows that 29 is not enough.
        QTest::newRow("pulled down at the top") << 100 << Scroll::Top << vertical({10, 40, 60}) << 0;
        QTest::newRow("pulled up at the bottom") << 100 << Scroll::Bottom << vertical({-10, -40, -60}) << 2;
        QTest::newRow("exactly the threshold") << 100 << Scroll::Top << vertical({10, 30}) << 0;
        QTest::newRow("short list pulled up") << 2 << Scroll::Top << vertical({-10, -45}) << 2;
        QTest::newRow("short list pulled down") << 2 << Scroll::Top << vertical({10, 45}) << 0;
        // The last offset (20, 50) is mostly vertical, so the sideways part does not cancel the
        // pull.
        QTest::newRow("slanted but mostly down") << 100 << Scroll::Top << QList<QPoint>{{3, 10}, {20, 50}} << 0;
    }
    void dragPastThresholdRefreshes()
    {
        QFETCH(int, rows);
        QFETCH(Scroll, scroll);
        QFETCH(QList<QPoint>, path);
        QFETCH(int, direction);
        PullFixture f(rows, scroll);
        // The current row is the last one, and the scroll value is put back afterwards to undo any
        // scroll that the change of current index caused.
        QSignalSpy clicked(&f.list, &QAbstractItemView::clicked);
        const QModelIndex current = f.model.index(rows - 1, 0);
        const int scrolled = f.list.verticalScrollBar()->value();
        f.list.setCurrentIndex(current);
        f.list.verticalScrollBar()->setValue(scrolled);

        f.drag(path, false);
        QVERIFY(f.control->isPulling());
        QCOMPARE(f.control->topBand()->isTurned(), true);      // past the threshold: arrows flipped
        QCOMPARE(f.control->bottomBand()->isTurned(), false);
        // The release happens at the press point, not at the last offset. The refresh still
        // follows, so the release position does not undo a pull that already went past the
        // threshold.
        const QPointF last = f.viewport()->mapToGlobal(QPointF(160, 200));
        f.send(QEvent::MouseButtonRelease, last, Qt::NoButton);

        QCOMPARE(f.delegate.directions, QList<int>{direction});
        QCOMPARE(f.delegate.control, f.control);
        QVERIFY(f.control->isRefreshing());
        QCOMPARE(f.control->pullDistance(), CustomPullToRefresh::kRefreshingInset);
        // A top refresh moves the viewport down by 30 px; a bottom refresh moves it up by the same
        // amount.
        const int shift = direction == 0 ? 30 : -30;
        QCOMPARE(f.viewport()->geometry(), f.rest.translated(0, shift));
        PullBand *band = direction == 0 ? f.control->topBand() : f.control->bottomBand();
        QVERIFY(band->isVisible());
        QCOMPARE(band->height(), 30);
        // During the refresh neither band shows its arrow.
        QVERIFY(!f.control->topBand()->isArrowShown() && !f.control->bottomBand()->isArrowShown());
        QCOMPARE(clicked.count(), 0);   // the row under the press is neither tapped nor selected
        // The press must not change the selection or the current index that were set before the
        // drag.
        QCOMPARE(f.list.selectionModel()->selectedIndexes(), QModelIndexList{current});
        QCOMPARE(f.list.currentIndex(), current);

        f.control->endRefresh();
        QVERIFY(!f.control->isRefreshing());
        QCOMPARE(f.control->pullDistance(), 0);
        QCOMPARE(f.viewport()->geometry(), f.rest);
        QVERIFY(!band->isVisible());
        // Back at rest, the top band's arrow is unturned and the bottom band's arrow is turned,
        // the same as in shortOrWrongPullsSendNothing.
        QVERIFY(f.control->topBand()->isArrowShown() && !f.control->topBand()->isTurned());
        QVERIFY(f.control->bottomBand()->isArrowShown() && f.control->bottomBand()->isTurned());
    }

    void shortOrWrongPullsSendNothing_data()
    {
        QTest::addColumn<Scroll>("scroll");
        QTest::addColumn<QList<QPoint>>("path");
        // 29 px is one short of the threshold. "Past and fallen back" ends at 20 px after reaching
        // 40, so the last distance decides, not the largest. A pull in the middle, or a pull up at
        // the top of a long list, is not at the matching edge. Sideways drags are mostly
        // horizontal.
        QTest::newRow("29 px down at the top") << Scroll::Top << vertical({10, 29});
        QTest::newRow("29 px up at the bottom") << Scroll::Bottom << vertical({-10, -29});
        QTest::newRow("past and fallen back") << Scroll::Top << vertical({40, 20});
        QTest::newRow("down in the middle") << Scroll::Middle << vertical({20, 100});
        QTest::newRow("up at the top of a long list") << Scroll::Top << vertical({-20, -100});
        QTest::newRow("to the right") << Scroll::Top << QList<QPoint>{{20, 2}, {100, 5}};
        QTest::newRow("to the left at the bottom") << Scroll::Bottom << QList<QPoint>{{-20, -2}, {-100, -5}};
    }
    void shortOrWrongPullsSendNothing()
    {
        QFETCH(Scroll, scroll);
        QFETCH(QList<QPoint>, path);
        PullFixture f(100, scroll);

        f.drag(path);

        QVERIFY(f.delegate.directions.isEmpty());
        QVERIFY(!f.control->isRefreshing() && !f.control->isPulling());
        QCOMPARE(f.control->pullDistance(), 0);
        QCOMPARE(f.viewport()->geometry(), f.rest);
        QVERIFY(!f.control->topBand()->isTurned() && f.control->bottomBand()->isTurned());
    }

    void pullWhileRefreshingIsIgnored()
    {
        PullFixture f(100);
        f.drag(vertical({10, 60}));
        // This second pull arrives while the first refresh is still running, so it must neither
        // report nor change the 30 px inset.
        f.drag(vertical({10, 60}));
        QCOMPARE(f.delegate.directions, QList<int>{0});
        QCOMPARE(f.control->pullDistance(), 30);
        // After the end, the next pull counts again.
        f.control->endRefresh();
        f.drag(vertical({10, 60}));
        QCOMPARE(f.delegate.directions, (QList<int>{0, 0}));
    }

    void wheelAtAnEdge_data()
    {
        QTest::addColumn<Scroll>("scroll");
        QTest::addColumn<QList<int>>("notches");
        QTest::addColumn<QList<int>>("directions");
        // One notch pulls 20 px, which is short of 30, so nothing refreshes. Two notches reach 40
        // and refresh. A wheel turned away from the edge it is at scrolls the list as usual.
        QTest::newRow("one notch up at the top: 20 px") << Scroll::Top << QList<int>{1} << QList<int>{};
        QTest::newRow("two notches up at the top") << Scroll::Top << QList<int>{1, 1} << QList<int>{0};
        QTest::newRow("two notches down at the bottom") << Scroll::Bottom << QList<int>{-1, -1} << QList<int>{2};
        QTest::newRow("down at the top scrolls") << Scroll::Top << QList<int>{-1, -1} << QList<int>{};
        QTest::newRow("up in the middle scrolls") << Scroll::Middle << QList<int>{1, 1, 1} << QList<int>{};
    }
    void wheelAtAnEdge()
    {
        QFETCH(Scroll, scroll);
        QFETCH(QList<int>, notches);
        QFETCH(QList<int>, directions);
        PullFixture f(100, scroll);
        const int before = f.list.verticalScrollBar()->value();

        for (int notch : notches)
            f.wheel(notch);
        // The wheel has no release: the pull ends after a pause.
        QTRY_VERIFY(!f.control->isPulling());

        QCOMPARE(f.delegate.directions, directions);
        // The inset stays at 30 after a refresh and goes back to 0 when none happened.
        QCOMPARE(f.control->pullDistance(), directions.isEmpty() ? 0 : 30);
        const bool scrolled = f.list.verticalScrollBar()->value() != before;
        // The list may scroll only where the wheel was not taken as a pull: in the middle, or down
        // at the top.
        QCOMPARE(scrolled, scroll == Scroll::Middle || (scroll == Scroll::Top && notches.first() < 0));
    }

    // A list that holds still (a folder open in it) takes neither a wheel nor a drag as a pull; once it
    // scrolls again, the same gesture pulls.
    void heldListIsNotPulled_data()
    {
        QTest::addColumn<Scroll>("scroll");
        QTest::addColumn<bool>("byWheel");
        QTest::addColumn<int>("direction");
        QTest::newRow("wheel up at the top") << Scroll::Top << true << 0;
        QTest::newRow("wheel down at the bottom") << Scroll::Bottom << true << 2;
        QTest::newRow("drag down at the top") << Scroll::Top << false << 0;
        QTest::newRow("drag up at the bottom") << Scroll::Bottom << false << 2;
    }
    void heldListIsNotPulled()
    {
        QFETCH(Scroll, scroll);
        QFETCH(bool, byWheel);
        QFETCH(int, direction);
        // A sign of +1 means wheel up or drag down, which is the pull toward direction 0.
        const int sign = direction == 0 ? 1 : -1;
        const auto pull = [&](PullFixture &f) {
            if (byWheel) {
                f.wheel(sign);
                f.wheel(sign);
                QTRY_VERIFY(!f.control->isPulling());
            } else {
                f.drag(vertical({sign * 10, sign * 60}));
            }
        };

        PullFixture held(100, scroll);
        // A disabled vertical scroll bar stands for the held list.
        held.list.verticalScrollBar()->setEnabled(false);
        pull(held);
        QVERIFY(held.delegate.directions.isEmpty());
        QCOMPARE(held.control->pullDistance(), 0);
        QCOMPARE(held.viewport()->geometry(), held.rest);

        // The same gesture on a list that scrolls.
        PullFixture free(100, scroll);
        pull(free);
        QCOMPARE(free.delegate.directions, QList<int>{direction});
    }

    void startRefreshActsAsPullDown()
    {
        PullFixture f(100);
        // startRefresh must report direction 0 and set the top inset, as if the list had been
        // pulled down.
        f.control->startRefresh();
        QCOMPARE(f.delegate.directions, QList<int>{0});
        QCOMPARE(f.viewport()->geometry(), f.rest.translated(0, 30));
    }

    // The delegate may end the refresh while it is being told about it.
    void endRefreshFromTheDelegate()
    {
        struct EndingDelegate : CustomPullToRefreshDelegate
        {
            void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int) override { ptr->endRefresh(); }
        } delegate;
        // No fixture is used here, so animations are switched off by hand; cleanup switches them
        // back on.
        Screen::setAnimationsEnabled(false);
        QListView list;
        QStringListModel model(QStringList{QStringLiteral("a")});
        list.setModel(&model);
        list.resize(320, 400);
        list.show();
        const QRect rest = list.viewport()->geometry();
        auto *control = new CustomPullToRefresh(&list, &delegate);
        control->startRefresh();
        // After startRefresh returns, the end that the delegate called from inside the callback
        // must still hold: the control is idle and the viewport is at rest.
        QVERIFY(!control->isRefreshing());
        QCOMPARE(list.viewport()->geometry(), rest);
    }

    void destroyedControlGivesTheListBack()
    {
        PullFixture f(100);
        f.drag(vertical({10, 60}));
        QPointer<PullBand> band = f.control->topBand();
        QVERIFY(band && band->isVisible());
        // Deleting the control must delete its bands, which the QPointer shows by becoming null,
        // and must return the viewport to its rest geometry.
        delete f.control;
        QVERIFY(band.isNull());
        QCOMPARE(f.viewport()->geometry(), f.rest);
        // The list still takes its own events.
        f.drag(vertical({10, 60}));
        // Only the first drag's report is recorded; the drag after the deletion reaches no
        // delegate.
        QCOMPARE(f.delegate.directions, QList<int>{0});
    }

    // The scroll area lays its viewport out again (a resize) while the inset is held.
    void insetSurvivesALayout()
    {
        PullFixture f(100);
        f.drag(vertical({10, 60}));
        // After the list gets 100 px shorter, the viewport keeps its 30 px inset and the band
        // follows the viewport's width.
        f.list.resize(320, 300);
        QCOMPARE(f.viewport()->y(), f.rest.y() + 30);
        QCOMPARE(f.control->topBand()->width(), f.viewport()->width());
        f.control->endRefresh();
        QCOMPARE(f.viewport()->y(), f.rest.y());
        // Once the refresh ends, the viewport returns to its rest position with the list's new,
        // 100 px smaller height.
        QCOMPARE(f.viewport()->height(), f.rest.height() - 100);
    }

    void animatedEndGoesBackToTheEdge()
    {
        PullFixture f(100);
        f.drag(vertical({10, 60}));
        // Animations are switched on only for the end, so the start applied at once. QTRY_COMPARE
        // then waits for the inset to run back to 0.
        Screen::setAnimationsEnabled(true);
        f.control->endRefresh();
        QTRY_COMPARE(f.control->pullDistance(), 0);
        QCOMPARE(f.viewport()->geometry(), f.rest);
    }
};

VG_TEST(CustomPullToRefreshTest)
#include "CustomPullToRefreshTest.moc"
