/*
 * Times building a MapPath from a million generated coordinates, and reading the same drive from
 * text route steps with Tool::readPointsFromArray. drive() makes the coordinates and polylines()
 * turns them into those steps, so both benchmarks work on one path. perPoint() reports each result
 * per coordinate.
 */
#include "MapPath.h"
#include "RoutePoints.h"

#include <QLocale>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kCoordinates = 1'000'000;

// A drive: steps of 0 to 15 m in a wandering direction, so about a third fall under the 5 m rule.
std::vector<std::pair<double, double>> drive()
{
    // A fixed seed, so every run walks the same drive and points_kept repeats from run to run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(0.0, 15.0);
    std::uniform_real_distribution<double> turn(-0.3, 0.3);
    std::vector<std::pair<double, double>> coordinates;
    coordinates.reserve(kCoordinates);
    double latitude = 22.5;
    double longitude = 113.1;
    double heading = 0.0;
    for (int i = 0; i < kCoordinates; ++i) {
        coordinates.emplace_back(latitude, longitude);
        heading += turn(random);
        const double meters = step(random);
        latitude += meters * std::cos(heading) / 111'320.0;
        longitude += meters * std::sin(heading) / (111'320.0 * std::cos(latitude * 0.0174533));
    }
    return coordinates;
}

// The same drive as route steps of 1000 pairs, "lng,lat;..." with six decimals.
QStringList polylines(const std::vector<std::pair<double, double>> &coordinates)
{
    QStringList steps;
    QString step;
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        step += QString::number(coordinates[i].second, 'f', 6) + QLatin1Char(',')
                + QString::number(coordinates[i].first, 'f', 6) + QLatin1Char(';');
        // Only full steps go into the list. With kCoordinates a multiple of 1000, nothing is left
        // in step after the loop: 1,000,000 pairs give exactly 1000 steps.
        if ((i + 1) % 1000 == 0) {
            steps.append(step);
            step.clear();
        }
    }
    return steps;
}

void perPoint(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * kCoordinates);
    // kInvert on an iteration-invariant rate turns coordinates per second into seconds per
    // coordinate.
    state.counters["ns_per_point"] =
        benchmark::Counter(double(kCoordinates), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MapPathFromCoordinates(benchmark::State &state)
{
    const auto coordinates = drive();
    std::uint64_t kept = 0;
    for (auto _ : state) {
        // The first coordinate goes to the constructor, so the loop starts at index 1.
        MapPath path(coordinates.front().first, coordinates.front().second);
        for (std::size_t i = 1; i < coordinates.size(); ++i)
            path.addCoordinate(coordinates[i].first, coordinates[i].second);
        // Overwritten on each iteration; the drive never changes, so the last value stands for all
        // of them.
        kept = path.pointCount();
        benchmark::DoNotOptimize(path.points());
    }
    perPoint(state);
    state.counters["points_kept"] = double(kept);
}
BENCHMARK(BM_MapPathFromCoordinates)->Unit(benchmark::kMillisecond);

void BM_ReadPointsFromArray(benchmark::State &state)
{
    const QStringList steps = polylines(drive());
    for (auto _ : state) {
        auto path = Tool::readPointsFromArray(steps);
        benchmark::DoNotOptimize(path->points());
    }
    perPoint(state);
}
BENCHMARK(BM_ReadPointsFromArray)->Unit(benchmark::kMillisecond);

} // namespace
