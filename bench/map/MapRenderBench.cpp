#include "Annotation.h"
#include "MapCamera.h"
#include "MapPolyline.h"
#include "MapView.h"
#include "PolylineRenderer.h"
#include "ServiceSimulator.h"
#include "TileLayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using MapProjection::MapPoint;

constexpr QSize kFrame{1280, 800};

// A fleet vehicle's history of n fixes: trips between random crossings of a street grid (every 400 m
// in a 40 km square around the demo city), along one street and then the other, a fix every 12 m with
// 3 m of GPS noise. Long histories run the same streets many times.
std::vector<MapPoint> drive(int n)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> crossing(-50, 50);
    std::normal_distribution<double> noise(0.0, 3.0);
    constexpr double kBlock = 400.0;
    constexpr double kStep = 12.0;
    constexpr double kLatitude = 22.5431;
    constexpr double kLongitude = 114.0579;
    const double metresPerDegree = 111'320.0;
    const double metresPerDegreeLng = metresPerDegree * std::cos(kLatitude * 0.0174533);
    std::vector<MapPoint> points;
    points.reserve(n);
    double x = 0.0;
    double y = 0.0;
    const auto fix = [&] {
        points.push_back(MapProjection::fromCoordinate(kLatitude + (y + noise(random)) / metresPerDegree,
                                                       kLongitude + (x + noise(random)) / metresPerDegreeLng));
    };
    while (int(points.size()) < n) {
        const double toX = crossing(random) * kBlock;
        const double toY = crossing(random) * kBlock;
        while (std::abs(toX - x) > kStep && int(points.size()) < n) {
            x += toX > x ? kStep : -kStep;
            fix();
        }
        while (std::abs(toY - y) > kStep && int(points.size()) < n) {
            y += toY > y ? kStep : -kStep;
            fix();
        }
    }
    return points;
}

// A random walk that never runs straight nor over itself: the worst case of a line that fills the view.
std::vector<MapPoint> scribble(int n)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(0.0, 15.0);
    std::uniform_real_distribution<double> turn(-0.3, 0.3);
    std::vector<MapPoint> points;
    points.reserve(n);
    double latitude = 22.5431;
    double longitude = 114.0579;
    double heading = 0.0;
    for (int i = 0; i < n; ++i) {
        points.push_back(MapProjection::fromCoordinate(latitude, longitude));
        heading += turn(random);
        const double metres = step(random);
        latitude += metres * std::cos(heading) / 111'320.0;
        longitude += metres * std::sin(heading) / (111'320.0 * std::cos(latitude * 0.0174533));
    }
    return points;
}

QRectF bounds(const std::vector<MapPoint> &points)
{
    double left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const MapPoint &p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The whole line in the frame (every point is on screen: the worst case for thinning), or zoom 16 on
// its middle (most of it culled).
MapCamera cameraFor(const std::vector<MapPoint> &points, bool whole)
{
    const QRectF box = bounds(points);
    const MapPoint centre{box.center().x(), box.center().y()};
    if (!whole)
        return MapCamera(points[points.size() / 2], 16, kFrame);
    const double scale = std::min(kFrame.width() / box.width(), kFrame.height() / box.height()) * 0.95;
    return MapCamera(centre, MapCamera::zoomForScale(scale), kFrame);
}

void paintLine(benchmark::State &state, bool whole, bool worstCase = false)
{
    const auto points = worstCase ? scribble(int(state.range(0))) : drive(int(state.range(0)));
    const MapCamera camera = cameraFor(points, whole);
    const QTransform t = camera.transform();
    const MapPolyline line(points);
    line.detailForScale(t.m11());   // the coarse copies are made once, on the first frame
    QImage image(kFrame, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen(QColor::fromRgbF(1.0f, 0.14f, 0.0f), 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    PolylineRenderer renderer;
    // A frame that builds anew (paint() would keep the build of an unchanged frame and only draw it).
    const double margin = pen.widthF() / 2.0 + 1.0;
    for (auto _ : state) {
        const MapPolyline::Detail detail = line.detailForScale(t.m11());
        renderer.build({detail.points, detail.count, detail.chunkBounds, MapPolyline::kChunkSize},
                       {t.m11(), QPointF(t.dx(), t.dy())}, QRectF(QPointF(0, 0), kFrame).adjusted(-margin, -margin, margin, margin));
        renderer.draw(painter, pen);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["segments"] = double(renderer.segmentCount());
    state.counters["from"] = double(line.detailForScale(t.m11()).count);
}

void BM_PaintPolylineWhole(benchmark::State &state)
{
    paintLine(state, true);
}

void BM_PaintPolylineZoomed(benchmark::State &state)
{
    paintLine(state, false);
}

void BM_PaintScribbleWhole(benchmark::State &state)
{
    paintLine(state, true, true);
}

// The one-time cost of a long line's coarse copies, made on its first small-scale frame.
void BM_CoarseCopies(benchmark::State &state)
{
    const auto points = drive(int(state.range(0)));
    const double scale = cameraFor(points, true).scale();
    for (auto _ : state) {
        const MapPolyline line(points);
        benchmark::DoNotOptimize(line.detailForScale(scale).count);
    }
}

// Every point drawn as it is, for comparison.
void BM_PaintPolylineUnthinned(benchmark::State &state)
{
    const auto points = drive(int(state.range(0)));
    const QTransform t = cameraFor(points, true).transform();
    QPolygonF polygon;
    for (const MapPoint &p : points)
        polygon.append(t.map(QPointF(p.x, p.y)));
    QImage image(kFrame, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(1.0f, 0.14f, 0.0f), 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (auto _ : state) {
        painter.drawPolyline(polygon);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// One pan frame of a 1280 x 800 map: simulator tiles (in memory), a 100k-point track and 1,000 pins.
void BM_PanFrame(benchmark::State &state)
{
    ServiceSimulator simulator;
    simulator.listen();
    MapView map;
    map.resize(kFrame);
    map.setTileSource(MapView::MapType::Standard,
                      TileSource{simulator.root().toString() + QStringLiteral("tiles/{z}/{x}/{y}.png"), {}, 0, 19});
    map.show();
    const auto points = drive(100'000);
    map.addOverlay(MapPolyline::polylineWithPoints(points.data(), points.size()));
    const QRectF box = bounds(points);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(box.left(), box.right());
    std::uniform_real_distribution<double> y(box.top(), box.bottom());
    for (int i = 0; i < 1000; ++i) {
        const auto [latitude, longitude] = MapProjection::toCoordinate({x(random), y(random)});
        auto pin = Annotation::initWithCoordinate2D(QGeoCoordinate(latitude, longitude));
        pin->setTitle(QStringLiteral("Pin %1").arg(i));
        map.addAnnotation(pin);
    }
    map.setCamera(cameraFor(points, true), false);

    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    // Tiles first, so the frames measure drawing rather than the network.
    QElapsedTimer wait;
    wait.start();
    do {
        map.viewport()->render(&frame);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (map.tileLayer()->pendingCount() > 0 && wait.elapsed() < 10000);
    int step = 0;
    for (auto _ : state) {
        const double direction = (step++ / 20) % 2 == 0 ? 1.0 : -1.0;
        map.panBy(QPointF(3.0 * direction, 2.0 * direction));
        map.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

} // namespace

BENCHMARK(BM_PaintPolylineWhole)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPolylineZoomed)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScribbleWhole)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoarseCopies)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPolylineUnthinned)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PanFrame)->Unit(benchmark::kMillisecond);
