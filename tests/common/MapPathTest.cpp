/*
 * Tests the map geometry. MapProjection maps latitude and longitude onto a square of worldSize,
 * clamps latitude at maxLatitude, and measures distances on a sphere of earthRadius. MapPath
 * starts from one coordinate with room for 1000 points, doubles its room as it fills, keeps a new
 * point only when it lies more than 5 m from the last kept point, and refuses points that are not
 * finite. RoutePoints reads "longitude,latitude" pieces separated by ';' into such a path and
 * skips pieces it cannot read.
 */
#include "MapPath.h"
#include "MapProjection.h"
#include "RoutePoints.h"
#include "TestRegistry.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

using MapProjection::MapPoint;

// Along a meridian one degree is an arc of earthRadius times pi/180.
constexpr double kMetersPerDegree = MapProjection::earthRadius * std::numbers::pi / 180.0;

// A coordinate `meters` north of (latitude, longitude): along a meridian the distance is the arc itself.
std::pair<double, double> north(double latitude, double longitude, double meters)
{
    return {latitude + meters / kMetersPerDegree, longitude};
}

std::pair<double, double> coordinateOf(const MapPath &path, std::uint64_t index)
{
    return MapProjection::toCoordinate(path.points()[index]);
}

int count(const MapPath &path)
{
    return int(path.pointCount());
}

int space(const MapPath &path)
{
    return int(path.pointSpace());
}

// Compares coordinates to 1e-9 degrees, tight enough for round trips through the projection.
bool near(std::pair<double, double> a, std::pair<double, double> b)
{
    return std::abs(a.first - b.first) < 1e-9 && std::abs(a.second - b.second) < 1e-9;
}

} // namespace

class MapPathTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void projection_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const double half = MapProjection::worldSize / 2;
        QTest::newRow("origin") << 0.0 << 0.0 << half << half;
        QTest::newRow("west edge") << 0.0 << -180.0 << 0.0 << half;
        // The top edge of the map, y = 0, is at maxLatitude, and y grows southward.
        QTest::newRow("north-east corner") << MapProjection::maxLatitude << 180.0 << MapProjection::worldSize << 0.0;
        QTest::newRow("south limit") << -MapProjection::maxLatitude << 0.0 << half << MapProjection::worldSize;
        // Latitudes beyond maxLatitude are clamped, so the pole lands on the top edge.
        QTest::newRow("pole clamps to the limit") << 90.0 << 0.0 << half << 0.0;
    }
    void projection()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, x);
        QFETCH(double, y);
        const MapPoint point = MapProjection::fromCoordinate(latitude, longitude);
        QVERIFY(std::abs(point.x - x) < 1e-3);
        QVERIFY(std::abs(point.y - y) < 1e-3);
    }

    void projectionRoundTrips()
    {
        for (const auto &[latitude, longitude] : {std::pair{22.5, 113.1}, {-33.86, 151.21}, {64.1, -21.9}, {0.0, 0.0}}) {
            const auto back = MapProjection::toCoordinate(MapProjection::fromCoordinate(latitude, longitude));
            QVERIFY(near(back, {latitude, longitude}));
        }
    }

    void distances()
    {
        // One degree along a meridian, one along the equator, and the same measured between map points.
        QVERIFY(std::abs(MapProjection::metersBetween(10.0, 20.0, 11.0, 20.0) - kMetersPerDegree) < 1e-6);
        QVERIFY(std::abs(MapProjection::metersBetween(0.0, 20.0, 0.0, 21.0) - kMetersPerDegree) < 1e-6);
        const double direct = MapProjection::metersBetween(22.5, 113.1, 22.6, 113.2);
        const double viaPoints = MapProjection::metersBetween(MapProjection::fromCoordinate(22.5, 113.1),
                                                              MapProjection::fromCoordinate(22.6, 113.2));
        QVERIFY(std::abs(direct - 15153.095) < 0.01);   // spherical law of cosines on the same sphere
        QVERIFY(std::abs(direct - viaPoints) < 1e-6);
        QCOMPARE(MapProjection::metersBetween(22.5, 113.1, 22.5, 113.1), 0.0);
        // A 100 m circle at 60 degrees is twice as many map units wide as at the equator.
        QVERIFY(std::abs(MapProjection::mapPointsPerMeterAtLatitude(60.0)
                         - 2 * MapProjection::mapPointsPerMeterAtLatitude(0.0)) < 1e-9);
    }

    void startsWithItsCoordinate()
    {
        const auto path = MapPath::initWithCoordinate(22.5, 113.1);
        QCOMPARE(count(*path), 1);
        // A new path holds its one coordinate and has room for 1000 points.
        QCOMPARE(space(*path), 1000);
        QCOMPARE(path->points()[0], MapProjection::fromCoordinate(22.5, 113.1));
    }

    void fiveMetreRule_data()
    {
        QTest::addColumn<double>("meters");
        QTest::addColumn<bool>("kept");
        // The rows sit on both sides of the 5 m limit; a point at exactly 5 m is not tried.
        QTest::newRow("same place") << 0.0 << false;
        QTest::newRow("4.99 m") << 4.99 << false;
        QTest::newRow("5.01 m") << 5.01 << true;
        QTest::newRow("about 6 m") << 6.0 << true;
    }
    void fiveMetreRule()
    {
        QFETCH(double, meters);
        QFETCH(bool, kept);
        const auto [latitude, longitude] = north(22.5, 113.1, meters);

        MapPath byPoint(22.5, 113.1);
        QCOMPARE(byPoint.addPoint(MapProjection::fromCoordinate(latitude, longitude)), kept);
        QCOMPARE(count(byPoint), kept ? 2u : 1);

        MapPath byCoordinate(22.5, 113.1);
        // addCoordinate reports nothing, so the kept point is seen only in the count; it must
        // follow the same rule as addPoint.
        byCoordinate.addCoordinate(latitude, longitude);
        QCOMPARE(count(byCoordinate), kept ? 2u : 1);
    }

    void driftIsMeasuredFromTheLastKeptPoint()
    {
        MapPath path(22.5, 113.1);
        // Thirteen 0.9 m steps reach 11.7 m from the start.
        for (int step = 1; step <= 13; ++step) {
            const auto [latitude, longitude] = north(22.5, 113.1, step * 0.9);
            path.addCoordinate(latitude, longitude);
        }
        // 0.9 m steps: kept at 5.4 m, then at 10.8 m (5.4 m past the last kept point), not at 11.7 m.
        QCOMPARE(count(path), 3);
        QVERIFY(near(coordinateOf(path, 1), north(22.5, 113.1, 5.4)));
        QVERIFY(near(coordinateOf(path, 2), north(22.5, 113.1, 10.8)));
    }

    void refusesPointsThatAreNotFinite()
    {
        MapPath path(22.5, 113.1);
        // addPoint returns false for a NaN or infinite part, and addCoordinate must refuse such
        // input as well.
        QVERIFY(!path.addPoint({std::nan(""), 1.0}));
        QVERIFY(!path.addPoint({1.0, std::numeric_limits<double>::infinity()}));
        path.addCoordinate(std::nan(""), 113.1);
        path.addCoordinate(22.5, std::numeric_limits<double>::infinity());
        QCOMPARE(count(path), 1);
        path.addCoordinate(90.0, 113.1);   // at the projection's limit: a real, finite point
        QCOMPARE(count(path), 2);
        QVERIFY(std::isfinite(path.points()[1].y));
    }

    void growsPastItsRoomKeepingContents()
    {
        MapPath path(0.0, 0.0);
        QList<MapPoint> expected{path.points()[0]};
        // 0.0001 degrees of longitude at the equator is about 11 m, past the 5 m rule, so every
        // point is kept. Room is still 1000 with 1000 points, becomes 2000 at the 1001st, and is
        // 4000 once there are 2500.
        for (int i = 1; i < 2500; ++i) {
            const MapPoint point = MapProjection::fromCoordinate(0.0, i * 0.0001);   // about 11 m apart
            QVERIFY(path.addPoint(point));
            expected.append(point);
            if (i == 999)
                QCOMPARE(space(path), 1000);
            if (i == 1000)
                QCOMPARE(space(path), 2000);
        }
        QCOMPARE(space(path), 4000);
        QCOMPARE(count(path), 2500);
        // After both growths the points are still all present and in insertion order.
        QCOMPARE(QList<MapPoint>(path.points(), path.points() + path.pointCount()), expected);
    }

    void routeOfTwoSteps()
    {
        // Each piece is longitude first. The two steps share the joint 113.2,22.6, which appears
        // once in the path, so three points remain.
        const auto path = Tool::readPointsFromArray({QStringLiteral("113.1,22.5;113.2,22.6"),
                                                     QStringLiteral("113.2,22.6;113.3,22.7")});
        QVERIFY(path);
        QCOMPARE(count(*path), 3);
        QVERIFY(near(coordinateOf(*path, 0), {22.5, 113.1}));
        QVERIFY(near(coordinateOf(*path, 1), {22.6, 113.2}));
        QVERIFY(near(coordinateOf(*path, 2), {22.7, 113.3}));
    }

    void routePieces_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("points");   // 0: no path
        QTest::newRow("no steps") << QStringList() << 0;
        // A path needs at least one piece with two finite numbers. Bad pieces are skipped, and
        // 1e400 overflows to infinity and is refused.
        QTest::newRow("empty polylines") << QStringList{QString(), QStringLiteral(";;")} << 0;
        QTest::newRow("no piece has two numbers")
            << QStringList{QStringLiteral("113.1;abc,22.5;113.1,;,22.5;113.1,x")} << 0;
        QTest::newRow("not finite") << QStringList{QStringLiteral("nan,22.5;113.1,inf;1e400,1")} << 0;
        QTest::newRow("bad pieces skipped")
            << QStringList{QStringLiteral("113.1;113.1,22.5;abc,def"), QString(), QStringLiteral("113.2,22.6;")} << 2;
        // Blanks around numbers, signs and a third part are accepted; trailing letters after a
        // number still leave a readable piece.
        QTest::newRow("blanks, signs and a third part")
            << QStringList{QStringLiteral(" 113.1 ,\t22.5;+113.2,22.6,99;-113.3,-22.7")} << 3;
        QTest::newRow("trailing text after a number") << QStringList{QStringLiteral("113.1E,22.5N")} << 1;
        // A piece holding a character outside Latin-1 is skipped; the other two pieces remain.
        QTest::newRow("outside Latin-1") << QStringList{QStringLiteral("113.1,22.5;\u4e00,22.6;113.2,22.6")} << 2;
    }
    void routePieces()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, points);
        const auto path = Tool::readPointsFromArray(steps);
        QCOMPARE(bool(path), points > 0);
        if (path)
            QCOMPARE(count(*path), points);
    }

    void pieceNumbersAreCorrectlyRounded()
    {
        // Short decimals take a fast path, long ones and exponents another: both must give the nearest double.
        std::mt19937_64 random(11);
        for (int i = 0; i < 5000; ++i) {
            const int decimals = int(random() % 19);
            // Values lie in [-180, 180) with nine decimals; every seventh text uses the exponent
            // form with up to 16 digits.
            const double value = double(std::int64_t(random() % 360'000'000'000) - 180'000'000'000) / 1e9;
            const QString text = i % 7 == 0 ? QString::number(value, 'e', decimals % 17)
                                            : QString::number(value, 'f', decimals);
            const auto coordinate = RoutePoints::pieceCoordinate(QString(text + QLatin1Char(',') + text));
            QVERIFY2(coordinate, qPrintable(text));
            QVERIFY2(coordinate->first == text.toDouble() && coordinate->second == text.toDouble(), qPrintable(text));
        }
    }

    void stepMarkerCoordinate()
    {
        const auto first = RoutePoints::firstCoordinate(u"10.5,20.25;1,2");
        QVERIFY(first);
        // The first piece gives longitude then latitude, returned as the pair (latitude,
        // longitude).
        QCOMPARE(*first, std::make_pair(20.25, 10.5));
        QVERIFY(!RoutePoints::firstCoordinate(u""));
        QVERIFY(!RoutePoints::firstCoordinate(u"10.5;1,2"));   // the first piece decides
    }
};

VG_TEST(MapPathTest)
#include "MapPathTest.moc"
