#include "MapView.h"
#include "PlaceSearchReaders.h"
#include "RouteDrawing.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// A routing answer of one path: points a few metres apart winding through the demo city, split into
// steps of equal stretches.
QByteArray routeAnswer(int points, int steps)
{
    QJsonArray coordinates;
    for (int i = 0; i < points; ++i) {
        const double lat = 22.5431 + (i / 100) * 0.0009 + ((i / 100) % 2 ? 0.0 : 0.00001 * (i % 100));
        const double lng = 114.0579 + ((i / 100) % 2 ? 0.00003 * (100 - i % 100) : 0.00003 * (i % 100));
        coordinates.append(QJsonArray{lng, lat});
    }
    QJsonArray instructions;
    const int stretch = (points - 1) / steps;
    for (int s = 0; s < steps; ++s) {
        const int from = s * stretch;
        const int to = s == steps - 1 ? points - 1 : from + stretch;
        instructions.append(QJsonObject{{QStringLiteral("text"), QStringLiteral("Continue on Harbour Road for %1 m").arg(s)},
                                        {QStringLiteral("interval"), QJsonArray{from, to}}});
    }
    const QJsonObject path{{QStringLiteral("points"), QJsonObject{{QStringLiteral("coordinates"), coordinates}}},
                           {QStringLiteral("instructions"), instructions}};
    return QJsonDocument(QJsonObject{{QStringLiteral("paths"), QJsonArray{path}}}).toJson(QJsonDocument::Compact);
}

void BM_ReadRoute(benchmark::State &state)
{
    const QByteArray body = routeAnswer(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        const std::optional<Route> route = PlaceSearchReaders::readRoute(body);
        benchmark::DoNotOptimize(route->paths.size());
    }
    state.counters["bytes"] = double(body.size());
}

// What a route answer costs the tracking screen: read, the line and the step markers onto a phone-sized
// map, and one frame drawn. Third argument 0: the whole route in view (every marker drawn); 1: the span
// of 0.01 degrees around the start that the screens set.
void BM_ReadAndDrawRoute(benchmark::State &state)
{
    const QByteArray body = routeAnswer(int(state.range(0)), int(state.range(1)));
    MapView map;
    map.setTileSource(MapView::MapType::Standard, {});
    map.resize(320, 535);
    if (state.range(2) == 0)
        map.setRegion(CoordinateRegion::make(QGeoCoordinate(22.5881, 114.0594), 0.1, 0.1), false);
    else
        map.setRegion(CoordinateRegion::make(QGeoCoordinate(22.5431, 114.0579), 0.01, 0.01), false);
    QImage frame(map.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        map.removeAllOverlays();
        map.removeAllAnnotations();
        state.ResumeTiming();
        const std::optional<Route> route = PlaceSearchReaders::readRoute(body);
        for (const RoutePath &path : route->paths) {
            for (const std::shared_ptr<Annotation> &marker : RouteDrawing::stepMarkers(path))
                map.addAnnotation(marker);
            map.addOverlay(RouteDrawing::line(path));
        }
        map.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// The parts of a drawn answer apart (whole route in view): 0 the line, 1 the markers onto the map, 2 a frame
// of both, 3 a frame of the markers only, 4 a frame of the line only.
void BM_RouteParts(benchmark::State &state)
{
    const std::optional<Route> route = PlaceSearchReaders::readRoute(routeAnswer(10'000, 300));
    const RoutePath &path = route->paths.constFirst();
    MapView map;
    map.setTileSource(MapView::MapType::Standard, {});
    map.resize(320, 535);
    map.setRegion(CoordinateRegion::make(QGeoCoordinate(22.5881, 114.0594), 0.1, 0.1), false);
    QImage frame(map.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        map.removeAllOverlays();
        map.removeAllAnnotations();
        state.ResumeTiming();
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(RouteDrawing::line(path));
            break;
        case 1:
            for (const std::shared_ptr<Annotation> &marker : RouteDrawing::stepMarkers(path))
                map.addAnnotation(marker);
            break;
        default:
            state.PauseTiming();
            if (state.range(0) != 4)
                for (const std::shared_ptr<Annotation> &marker : RouteDrawing::stepMarkers(path))
                    map.addAnnotation(marker);
            if (state.range(0) != 3)
                map.addOverlay(RouteDrawing::line(path));
            state.ResumeTiming();
            map.viewport()->render(&frame);
            break;
        }
    }
}

// A frame of the markers already on the map (no new item since the last frame).
void BM_MarkersSteadyFrame(benchmark::State &state)
{
    const std::optional<Route> route = PlaceSearchReaders::readRoute(routeAnswer(10'000, 300));
    MapView map;
    map.setTileSource(MapView::MapType::Standard, {});
    map.resize(320, 535);
    map.setRegion(CoordinateRegion::make(QGeoCoordinate(22.5881, 114.0594), 0.1, 0.1), false);
    for (const std::shared_ptr<Annotation> &marker : RouteDrawing::stepMarkers(route->paths.constFirst()))
        map.addAnnotation(marker);
    QImage frame(map.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        map.viewport()->render(&frame);
}

} // namespace

BENCHMARK(BM_MarkersSteadyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteParts)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRoute)->Args({10'000, 300})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndDrawRoute)->Args({10'000, 300, 0})->Args({10'000, 300, 1})->Unit(benchmark::kMillisecond);
