/*
 * Checks MapProjection and MapCamera: fixed coordinates against known world points, coordinate
 * round trips, and how a region is fitted to the view's proportions. It also covers zoom clamping
 * and conversions between view and map points under panning and zooming about a point. Each camera
 * is built from a map point, a zoom and a view size.
 */
#include "MapCamera.h"
#include "MapProjection.h"
#include "TestRegistry.h"

#include <QTest>

#include <cmath>

using MapProjection::MapPoint;

class MapCameraTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownPoints_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const double w = MapProjection::worldSize;
        // The world is a square of side worldSize. Latitude 0, longitude 0 is its middle, x grows
        // east and y grows south, so the north-west corner is 0, 0.
        QTest::newRow("origin of the coordinates") << 0.0 << 0.0 << w / 2 << w / 2;
        QTest::newRow("north-west corner") << MapProjection::maxLatitude << -180.0 << 0.0 << 0.0;
        QTest::newRow("south-east corner") << -MapProjection::maxLatitude << 180.0 << w << w;
        // Longitude 90 is three quarters of the way from -180 to 180, so x = 0.75w. Latitude 89.9
        // is expected to clamp to the top row, y = 0.
        QTest::newRow("beyond the pole clamps") << 89.9 << 90.0 << w * 0.75 << 0.0;
    }
    void knownPoints()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, x);
        QFETCH(double, y);
        const MapPoint point = MapProjection::fromCoordinate(latitude, longitude);
        // The tolerance is a thousandth of a world unit, and on failure the message prints the
        // actual coordinate.
        QVERIFY2(std::abs(point.x - x) < 1e-3, qPrintable(QString::number(point.x, 'f', 4)));
        QVERIFY2(std::abs(point.y - y) < 1e-3, qPrintable(QString::number(point.y, 'f', 4)));
    }

    void roundTrips_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("demo city") << 22.5431 << 114.0579;
        QTest::newRow("south-west") << -33.8688 << -70.6693;
        // Close to the antimeridian and to the latitude limit, the round trip must still hold to
        // 1e-9 degrees.
        QTest::newRow("near the limit") << 84.9 << 179.999;
    }
    void roundTrips()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const auto [backLatitude, backLongitude] = MapProjection::toCoordinate(MapProjection::fromCoordinate(latitude, longitude));
        QVERIFY(std::abs(backLatitude - latitude) < 1e-9);
        QVERIFY(std::abs(backLongitude - longitude) < 1e-9);
    }

    // The region's larger side relative to the view's proportions fills the view; the other shows more.
    void regionFitting_data()
    {
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<bool>("latitudeFits");
        // The wide view is twice as wide as tall, so 0.01 of latitude fills its height and the
        // longitude side shows more. The tall view fits longitude instead.
        QTest::newRow("wide view") << QSizeF(640, 320) << true;
        QTest::newRow("tall view") << QSizeF(320, 568) << false;
    }
    void regionFitting()
    {
        QFETCH(QSizeF, viewport);
        QFETCH(bool, latitudeFits);
        // Zoom 3 and the origin centre are only a start; the checks expect fitted to take centre
        // and zoom from the asked region.
        const MapCamera camera(MapPoint{}, 3, viewport);
        const CoordinateRegion asked = CoordinateRegion::make(QGeoCoordinate(22.5431, 114.0579), 0.01, 0.01);
        const CoordinateRegion shown = camera.fitted(asked).region();
        QVERIFY(std::abs(shown.center.latitude() - 22.5431) < 1e-9);
        QVERIFY(std::abs(shown.center.longitude() - 114.0579) < 1e-9);
        // Both spans must be at least the asked 0.01, allowing 0.1% for rounding. The fitting side
        // must lie within 1e-5 of 0.01, and the other side must be more than 5% larger.
        QVERIFY(shown.span.latitudeDelta >= 0.01 * 0.999);
        QVERIFY(shown.span.longitudeDelta >= 0.01 * 0.999);
        const double fitting = latitudeFits ? shown.span.latitudeDelta : shown.span.longitudeDelta;
        const double wider = latitudeFits ? shown.span.longitudeDelta : shown.span.latitudeDelta;
        QVERIFY2(std::abs(fitting - 0.01) < 1e-5, qPrintable(QString::number(fitting, 'g', 10)));
        QVERIFY(wider > 0.0105);
    }

    void zoomByHalfHalvesTheSpan()
    {
        const MapCamera camera(MapPoint{}, 3, QSizeF(320, 480));
        // Fitting first gives a region already in the view's proportions, so halving both spans
        // needs no further fitting and the ratio comes out 0.5 on both axes.
        const CoordinateRegion region = camera.fitted(CoordinateRegion::make(QGeoCoordinate(22.5, 114.0), 0.0028, 0.0028)).region();
        CoordinateRegion half = region;
        half.span.latitudeDelta *= 0.5;
        half.span.longitudeDelta *= 0.5;
        const CoordinateRegion zoomed = camera.fitted(half).region();
        QVERIFY(std::abs(zoomed.span.latitudeDelta / region.span.latitudeDelta - 0.5) < 1e-4);
        QVERIFY(std::abs(zoomed.span.longitudeDelta / region.span.longitudeDelta - 0.5) < 1e-4);
        QVERIFY(std::abs(zoomed.center.latitude() - region.center.latitude()) < 1e-9);
    }

    void zoomIsClamped()
    {
        MapCamera camera(MapPoint{}, 3, QSizeF(320, 480));
        const CoordinateRegion tiny = CoordinateRegion::make(QGeoCoordinate(22.5, 114.0), 1e-7, 1e-7);
        // A span of 1e-7 degrees would need a zoom above kMaxZoom, so fitted stops at kMaxZoom.
        QCOMPARE(camera.fitted(tiny).zoom(), MapCamera::kMaxZoom);
        camera.setZoom(-5);
        QCOMPARE(camera.zoom(), MapCamera::kMinZoom);
        // NaN is not kept; like the negative value, it falls back to kMinZoom.
        camera.setZoom(std::nan(""));
        QCOMPARE(camera.zoom(), MapCamera::kMinZoom);
    }

    void viewConversionsAndPanning()
    {
        MapCamera camera(MapProjection::fromCoordinate(22.5, 114.0), 15, QSizeF(320, 480));
        // The camera centre sits in the middle of the 320 by 480 view.
        QCOMPARE(camera.toView(camera.center()), QPointF(160, 240));
        const MapPoint corner = camera.toMap(QPointF(0, 0));
        QCOMPARE(camera.visibleMapRect().topLeft(), QPointF(corner.x, corner.y));
        const MapPoint before = camera.toMap(QPointF(100, 100));
        // Panning moves the content by the offset, so what was at view (100, 100) is now at (130,
        // 80).
        camera.panBy(QPointF(30, -20));
        const QPointF moved = camera.toView(before);
        QVERIFY(std::abs(moved.x() - 130) < 1e-6 && std::abs(moved.y() - 80) < 1e-6);

        // Zooming about a point keeps the map point under it.
        const MapPoint anchor = camera.toMap(QPointF(50, 400));
        // zoomBy takes a factor and a view point, and the map point under that view point stays
        // there.
        camera.zoomBy(1.5, QPointF(50, 400));
        const QPointF still = camera.toView(anchor);
        QVERIFY(std::abs(still.x() - 50) < 1e-6 && std::abs(still.y() - 400) < 1e-6);
    }
};

VG_TEST(MapCameraTest)
#include "MapCameraTest.moc"
