#include "Images.h"
#include "Popover.h"
#include "SegmentedControl.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TrackingFixture.h"
#include "TrackingSummaryPanel.h"

#include <QLabel>
#include <QPushButton>

using namespace TrackingTest;

// The mode switch, the zoom buttons, the summary panel and the map type of the tracking screen.
class TrackingModesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A tap picks the third of the segment it falls in; exactly on a boundary it picks nothing.
    void segmentTaps_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("showTrack");
        QTest::newRow("first third") << 50.0 << 0 << 0 << false;
        QTest::newRow("second third") << 150.0 << 1 << 0 << true;
        QTest::newRow("last third") << 250.0 << 2 << 1 << true;
        QTest::newRow("first boundary") << 100.0 << -1 << 0 << false;
        QTest::newRow("second boundary") << 200.0 << -1 << 0 << false;
        QTest::newRow("left edge") << 0.0 << -1 << 0 << false;
    }

    void segmentTaps()
    {
        QFETCH(double, x);
        QFETCH(int, index);
        QFETCH(int, model);
        QFETCH(bool, showTrack);
        TrackingFixture f;
        f.launchAndWaitForRow();
        QCOMPARE(f.track->segment()->width(), 300);
        QCOMPARE(f.track->segment()->selectedSegmentIndex(), 0);
        f.track->doTapGestureForSegment(x);
        QCOMPARE(f.track->segment()->selectedSegmentIndex(), index < 0 ? 0 : index);
        QCOMPARE(f.track->CurrentModel(), model);
        QCOMPARE(f.track->isShowTrack(), showTrack);
        QCOMPARE(bool(f.track->replayPopover()), index == 2);
    }

    // Every mode change takes every overlay off the map (the fence circle too); tracking mode draws the
    // live line again at once.
    void modeChangesClearTheOverlays()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        QTRY_COMPARE(circles(*f.track->mapView()).size(), 1);
        f.track->doTapGestureForSegment(50);
        QVERIFY(f.track->mapView()->overlays().isEmpty());
        f.track->doTapGestureForSegment(150);
        QCOMPARE(circles(*f.track->mapView()).size(), 0);
        QCOMPARE(lineCount(*f.track->mapView()), 1);
        QVERIFY(f.track->trackView()->isVisible());
    }

    // A tap on the selected item runs its mode again: replay opens the time panel again once it closed.
    void tapOnTheSelectedItemRunsItAgain()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        f.track->doTapGestureForSegment(250);
        QPointer<Popover> first = f.track->replayPopover();
        QVERIFY(first);
        f.track->doTapGestureForSegment(250);
        QCOMPARE(f.track->replayPopover(), first.data());   // open already: not twice
        first->dismiss(false);
        QTRY_VERIFY(!first);
        f.track->doTapGestureForSegment(250);
        QVERIFY(f.track->replayPopover());
        QCOMPARE(f.track->CurrentModel(), 1);
    }

    // Zoom in is possible only above a span of 0.0014 degrees, zoom out only below 6.0.
    void zoomLimits_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<bool>("zoomIn");
        QTest::addColumn<bool>("zoomOut");
        QTest::newRow("0.0028 halved to 0.0014") << 0.0028 * 0.5 << false << true;
        QTest::newRow("just above the lower limit") << 0.00141 << true << true;
        QTest::newRow("3.0 doubled to 6.0") << 3.0 * 2.0 << true << false;
        QTest::newRow("just below the upper limit") << 5.99 << true << true;
    }

    void zoomLimits()
    {
        QFETCH(double, span);
        QFETCH(bool, zoomIn);
        QFETCH(bool, zoomOut);
        TrackingFixture f;
        f.launchAndWaitForRow();
        f.track->checkButtonState(span);
        QCOMPARE(f.track->btnBigger()->isEnabled(), zoomIn);
        QCOMPARE(f.track->btnSmaller()->isEnabled(), zoomOut);
    }

    // The zoom buttons halve or double the span around the same centre, and judge the new span.
    void zoomButtonsHalveAndDouble()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        MapView &map = *f.track->mapView();
        map.setRegion(CoordinateRegion::make(map.centerCoordinate(), 0.0028, 0.0028), false);
        const CoordinateRegion before = map.region();
        f.track->btnBigger()->click();
        const CoordinateRegion after = map.region();
        QVERIFY(std::abs(after.span.latitudeDelta - before.span.latitudeDelta / 2) < before.span.latitudeDelta * 1e-6);
        QVERIFY(std::abs(after.center.latitude() - before.center.latitude()) < 1e-9);
        QCOMPARE(f.track->btnBigger()->isEnabled(), before.span.latitudeDelta / 2 > OnlineTrackVC::kZoomInLimit);
        f.track->btnSmaller()->click();
        QVERIFY(std::abs(map.region().span.latitudeDelta - before.span.latitudeDelta) < before.span.latitudeDelta * 1e-6);
        QVERIFY(f.track->btnBigger()->isEnabled());
    }

    // Standard and satellite swap with the button's picture and caption; a hybrid map is left alone.
    void mapType()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        MapView &map = *f.track->mapView();
        QLabel *caption = f.track->sumView()->mapTypeCaption();
        QCOMPARE(caption->property("tag").toInt(), TrackingSummaryPanel::kMapTypeCaptionTag);
        f.track->changeToSatellite();
        QCOMPARE(map.mapType(), MapView::MapType::Satellite);
        QCOMPARE(caption->text(), Texts::text(QStringLiteral("map_mode")));
        f.track->changeToSatellite();
        QCOMPARE(map.mapType(), MapView::MapType::Standard);
        QCOMPARE(caption->text(), Texts::text(QStringLiteral("satellite_mode")));
        map.setMapType(MapView::MapType::Hybrid);
        f.track->changeToSatellite();
        QCOMPARE(map.mapType(), MapView::MapType::Hybrid);
        QCOMPARE(caption->text(), Texts::text(QStringLiteral("satellite_mode")));
    }

    // The panel opens and closes with its button; a tap on the map closes it.
    void summaryPanel()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        QCOMPARE(f.track->sumView()->geometry(), QRect(45, 140, 230, 185));
        QVERIFY(!f.track->sumView()->isVisible());
        f.track->showOrHiddenSumView();
        QVERIFY(f.track->sumView()->isVisible());
        Q_EMIT f.track->mapView()->mapTapped(QGeoCoordinate(22.5, 114.0), QPointF(10, 10));
        QVERIFY(!f.track->sumView()->isVisible());
    }
};

VG_TEST(TrackingModesTest)
#include "TrackingModesTest.moc"
