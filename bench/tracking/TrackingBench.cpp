#include "MapCircle.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "OnlineTrackVC.h"
#include "ReplayPlayer.h"
#include "ReplayProgressStrip.h"
#include "Screen.h"
#include "ServiceClient.h"
#include "ServiceSimulator.h"
#include "Singleton.h"
#include "TileLayer.h"
#include "TraceGenerator.h"
#include "TraceReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <limits>
#include <random>

namespace {

constexpr double kLatitude = 22.5431;
constexpr double kLongitude = 114.0579;
constexpr int kMeasuredTicks = 2000;

// A replay trace of n entries that never runs straight nor stays put: each fix 6 to 15 m from the last,
// turning a little each time, within a few kilometres of the demo city.
QByteArray scribbleTrace(int n)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(6.0, 15.0);
    std::uniform_real_distribution<double> turn(-0.3, 0.3);
    QByteArray text = "{\"d\":\"";
    text.reserve(qsizetype(n) * 50 + 16);
    double latitude = kLatitude;
    double longitude = kLongitude;
    double heading = 0.0;
    for (int i = 0; i < n; ++i) {
        text += "2024-01-10 10:00:00,35.0,";
        text += QByteArray::number(latitude, 'f', 6);
        text += ',';
        text += QByteArray::number(longitude, 'f', 6);
        text += ",90;";
        // Back towards the centre when the walk strays, so a million fixes stay in one city.
        const double away = std::hypot(latitude - kLatitude, longitude - kLongitude);
        heading += away > 0.03 ? 0.5 : turn(random);
        const double metres = step(random);
        latitude += metres * std::cos(heading) / 111'320.0;
        longitude += metres * std::sin(heading) / (111'320.0 * std::cos(latitude * 0.0174533));
    }
    return text + "\"}";
}

// The answer of the simulator for a device that drove for n fixes.
QByteArray simulatorTrace(int n)
{
    const TraceGenerator generator(11, kLatitude, kLongitude);
    const qint64 end = QDateTime(QDate(2024, 3, 1), QTime(0, 0)).toMSecsSinceEpoch();
    // 600 fixes in each hour (it parks for the rest): every fix of a window long enough, the first n kept.
    const qint64 start = end - qint64(n / TraceGenerator::kDriveSteps + 2) * TraceGenerator::kHourMs;
    const QList<TracePoint> points = generator.points(start, end, std::numeric_limits<int>::max()).first(n);
    return "{\"d\":\"" + TraceGenerator::traceText(points, [](qint64) { return 8 * 3600; }) + "\"}";
}

// What the event loop does between two steps: repaints, and deleting the objects a step replaced (which
// sendPostedEvents() alone leaves for the event loop).
void handlePostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The tracking screen in replay mode with a trace loaded and its start run; its timers never fire. The
// map's and the marker's animations are on, as in a run: each step starts them again.
struct ReplayScreen
{
    explicit ReplayScreen(const QByteArray &answer, QSize size = {320, 568})
    {
        Singleton::shared().setLastSerialnumber(QStringLiteral("860000000020001"));
        Screen::setAnimationsEnabled(true);
        screen.setCurrentModel(1);
        screen.setIsShowTrack(true);
        screen.player().setDrivenByCaller(true);
        screen.loadViewIfNeeded();
        screen.resize(size);
        screen.mapView()->setGeometry(0, 0, size.width(), size.height());
        screen.mapView()->setTileSource(MapView::MapType::Standard, {});
        screen.show();
        screen.applyTraceAnswer(Tool::readTraceAnswer(answer));
        screen.replayPlay();
    }

    QImage render()
    {
        QImage frame(screen.mapView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        screen.mapView()->viewport()->render(&frame);
        return frame;
    }

    OnlineTrackVC screen;
};

// One replay step (the timer's slot: marker move, line append, map and strip updates; no paint) when
// the replay has already drawn n points.
void BM_ReplayTick(benchmark::State &state)
{
    const int drawn = int(state.range(0));
    ReplayScreen replay(scribbleTrace(drawn + kMeasuredTicks + 10));
    for (int i = 0; i < drawn; ++i) {
        replay.screen.updateTimer();
        // Between two steps a run's event loop handles what a step posted (repaints, the animations a step
        // replaced); here it does so now and then.
        if (i % 1000 == 0)
            handlePostedEvents();
    }
    // A frame as the map draws between steps, so the line has its coarse copies, as in a run.
    replay.screen.mapView()->setRegion(CoordinateRegion::make(replay.screen.mapView()->centerCoordinate(), 0.3, 0.3), false);
    benchmark::DoNotOptimize(replay.render().constBits());
    replay.screen.mapView()->setRegion(CoordinateRegion::make(replay.screen.mapView()->centerCoordinate(), 0.01, 0.01), false);
    handlePostedEvents();
    for (auto _ : state) {
        replay.screen.updateTimer();
        state.PauseTiming();
        handlePostedEvents();
        state.ResumeTiming();
    }
    state.counters["points"] = double(replay.screen.player().trackPath()->pointCount());
    state.counters["line"] = double(replay.screen.trackLine()->pointCount());
}

// A 1,000,000-entry answer of the simulator, from its bytes to the replay screen with its first point
// drawn: read, loaded, started (the 0.05 s start run at once), one step, one frame.
void BM_TraceAnswerToFirstPoint(benchmark::State &state)
{
    const QByteArray answer = simulatorTrace(int(state.range(0)));
    Singleton::shared().setLastSerialnumber(QStringLiteral("860000000020001"));
    Screen::setAnimationsEnabled(false);
    qint64 entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<OnlineTrackVC>();
        screen->setCurrentModel(1);
        screen->setIsShowTrack(true);
        screen->player().setDrivenByCaller(true);
        screen->loadViewIfNeeded();
        screen->resize(320, 568);
        screen->mapView()->setGeometry(0, 33, 320, 538);
        screen->mapView()->setTileSource(MapView::MapType::Standard, {});
        screen->show();
        QImage frame(screen->mapView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();

        screen->applyTraceAnswer(Tool::readTraceAnswer(answer));
        screen->replayPlay();
        screen->updateTimer();
        screen->mapView()->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());

        state.PauseTiming();
        entries = screen->player().trackList()->size();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries);
    state.counters["MB"] = double(answer.size()) / 1e6;
}

// A frame of the tracking map: the simulator's tiles, a 1,000,000-point line, the fence circle, the
// pulsing marker and its callout, still or panning, at the phone's size and a desktop's.
enum class FrameKind { Still, Panning, AfterFix };

void trackingFrame(benchmark::State &state, FrameKind kind)
{
    static ServiceSimulator simulator;
    static bool listening = simulator.listen();
    if (!listening) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    const QSize size(int(state.range(0)), int(state.range(1)));
    // The screen's own requests (poll, fence) go to the simulator too, which answers them without rows.
    ServiceClient::sharedClient().setServiceRoot(simulator.root().toString());
    Singleton::shared().setLastSerialnumber(QStringLiteral("bench"));
    Screen::setAnimationsEnabled(false);
    // A live track of a million points (the simulator's drives around its home), as the session keeps it.
    const auto entries = Tool::readTraceAnswer(simulatorTrace(3'000'000)).entries;
    std::shared_ptr<MapPath> track;
    for (qsizetype i = 0; i < entries.size() && (!track || track->pointCount() < 1'000'000); ++i) {
        const TraceCoordinate c = *entries.coordinate(i);
        if (!track)
            track = MapPath::initWithCoordinate(c.latitude, c.longitude);
        else
            track->addCoordinate(c.latitude, c.longitude);
    }
    OnlineTrackVC::setPath(track);

    OnlineTrackVC screen;
    screen.setIsShowTrack(true);
    screen.loadViewIfNeeded();
    screen.resize(size);
    screen.show();
    screen.beginAppearanceTransition(true, false);
    screen.endAppearanceTransition();
    MapView &map = *screen.mapView();
    map.setGeometry(0, 0, size.width(), size.height());
    map.setTileSource(MapView::MapType::Standard,
                      TileSource{simulator.root().toString() + QStringLiteral("tiles/{z}/{x}/{y}.png"), {}, 0, 19});
    const QGeoCoordinate at = screen.movingObject()->coordinate();
    map.setRegion(CoordinateRegion::make(at, OnlineTrackVC::kFirstFixSpan, OnlineTrackVC::kFirstFixSpan), false);
    map.addOverlay(MapCircle::circleWithCenterCoordinate(at, 500));
    map.selectAnnotation(screen.movingObject().get(), false);

    QImage frame(map.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer wait;
    wait.start();
    do {
        map.viewport()->render(&frame);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } while ((map.tileLayer()->pendingCount() > 0 || wait.elapsed() < 300) && wait.elapsed() < 10000);
    int step = 0;
    QGeoCoordinate fix = at;
    for (auto _ : state) {
        if (kind == FrameKind::Panning) {
            const double direction = (step++ / 20) % 2 == 0 ? 1.0 : -1.0;
            map.panBy(QPointF(3.0 * direction, 2.0 * direction));
        } else if (kind == FrameKind::AfterFix) {
            // A new fix 20 m on, as the screen takes a poll answer after the first: the line grows, the
            // marker moves, the map follows at its zoom. (setOnlineLocation would take every fix here for
            // a first one, no poll having answered, and set the region anew each time.)
            fix = QGeoCoordinate(fix.latitude() + ((step++ / 20) % 2 == 0 ? 0.00018 : -0.00018), fix.longitude() + 0.00005);
            OnlineTrackVC::path()->addCoordinate(fix.latitude(), fix.longitude());
            screen.updateOnlineLocation(fix.latitude(), fix.longitude(), false);
            screen.updateOnlineRouteView();
        }
        map.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["line"] = double(screen.trackLine() ? screen.trackLine()->pointCount() : 0);
    OnlineTrackVC::setPath(nullptr);
    ServiceClient::sharedClient().setServiceRoot(QString());
}

void BM_TrackingFrameStill(benchmark::State &state)
{
    trackingFrame(state, FrameKind::Still);
}

void BM_TrackingFramePanning(benchmark::State &state)
{
    trackingFrame(state, FrameKind::Panning);
}

// A live fix and the frame after it: the line's kept build takes the new point.
void BM_TrackingFrameAfterFix(benchmark::State &state)
{
    trackingFrame(state, FrameKind::AfterFix);
}

} // namespace

BENCHMARK(BM_ReplayTick)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Iterations(kMeasuredTicks)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceAnswerToFirstPoint)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TrackingFrameStill)->Args({320, 568})->Args({1280, 800})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackingFramePanning)->Args({320, 568})->Args({1280, 800})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackingFrameAfterFix)->Args({320, 568})->Args({1280, 800})->Unit(benchmark::kMillisecond);
