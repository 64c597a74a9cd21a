#include "NavigationController.h"
#include "NavigationVC.h"
#include "RootWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// A driving route of one path of count steps, each a short stretch north of the demo city's centre.
Route drivingRoute(int count)
{
    RoutePath path;
    for (int i = 0; i < count; ++i) {
        const double from = 22.5431 + i * 0.0002;
        path.steps.append({QStringLiteral("Continue on Harbour Road for %1 m, then keep left at the fork").arg(i * 20),
                           QStringLiteral("114.0579,%1;114.0580,%2").arg(from, 0, 'f', 6).arg(from + 0.0002, 0, 'f', 6)});
    }
    return Route{QGeoCoordinate(22.5431, 114.0579), QGeoCoordinate(22.5431 + count * 0.0002, 114.058), {path}};
}

// Showing a route on the route display: the push (views, markers, line, instruction strip) and the first
// frame of the window. Argument: steps.
void BM_ShowRoute(benchmark::State &state)
{
    Screen::setAnimationsEnabled(false);
    const Route route = drivingRoute(int(state.range(0)));
    RootWindow window;
    auto *nav = new NavigationController(new Screen);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto *screen = new NavigationVC;
        screen->setRoute(route);
        screen->setFromItem(MapItem{route.origin, QStringLiteral("Home")});
        screen->setToItem(MapItem{route.destination, QStringLiteral("Office")});
        screen->setNaviType(NavigationVC::Driving);
        nav->pushViewController(screen, false);
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        nav->popViewControllerAnimated(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// A frame of the route display already shown, the strip scrolled to the middle step.
void BM_ShownRouteFrame(benchmark::State &state)
{
    Screen::setAnimationsEnabled(false);
    const Route route = drivingRoute(int(state.range(0)));
    RootWindow window;
    auto *screen = new NavigationVC;
    screen->setRoute(route);
    screen->setNaviType(NavigationVC::Driving);
    window.setRootViewController(new NavigationController(screen));
    window.makeKeyAndVisible();
    screen->scrollView()->horizontalScrollBar()->setValue(NavigationVC::kStepWidth * int(state.range(0) / 2));
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

} // namespace

BENCHMARK(BM_ShowRoute)->Arg(5)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShownRouteFrame)->Arg(300)->Unit(benchmark::kMillisecond);
