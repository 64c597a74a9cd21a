// The tour's tracking screens: the monitoring tab with the device's fence, its summary panel, the tracking
// line of a device on the move, the replay's time panel and the replay a few seconds in, the geofence screen.

#include "TourStages.h"

#include "MapCircle.h"
#include "MapPolyline.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "Screen.h"
#include "ScreenTable.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "TourScreens.h"
#include "TourUi.h"
#include "ValueKinds.h"

#include <QElapsedTimer>
#include <QProgressBar>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The device list's "DeviceOnLineState" of a device that is offline.
constexpr int kOffline = 1;

// Replay steps shown before the replay's picture: a few seconds in at the fastest speed.
constexpr int kReplayStepsShown = 14;

// How long the tracking line may take before the tour follows the next device on the move instead: a device
// whose drive ends parks and sends no new fix, one at a light waits up to 45 s.
constexpr qint64 kMoverPatienceMs = 35000;

// The devices on the move when the tracking stage began, the one followed first; and since when it is followed.
struct Movers
{
    QList<MobileDeviceAndLocation> rows;
    QElapsedTimer followed;
};

const QString kMap = QStringLiteral("mapView");

std::shared_ptr<MovingAnnotation> marker(const MapView *map)
{
    for (const auto &annotation : map->annotations()) {
        if (auto moving = std::dynamic_pointer_cast<MovingAnnotation>(annotation))
            return moving;
    }
    return nullptr;
}

std::shared_ptr<MapCircle> fence(const MapView *map)
{
    for (const auto &overlay : map->overlays()) {
        if (overlay->kind() == MapOverlay::Kind::Circle)
            return std::static_pointer_cast<MapCircle>(overlay);
    }
    return nullptr;
}

bool showsLine(const MapView *map)
{
    for (const auto &overlay : map->overlays()) {
        if (overlay->kind() == MapOverlay::Kind::Polyline && std::static_pointer_cast<MapPolyline>(overlay)->pointCount() >= 2)
            return true;
    }
    return false;
}

// The map around the device's marker and its fence together, whose centre may lie far from the device.
bool showMarkerAndFence(MapView *map)
{
    const std::shared_ptr<MapCircle> circle = fence(map);
    const std::shared_ptr<MovingAnnotation> moving = marker(map);
    if (!circle || !moving)
        return false;
    constexpr double kMetresPerDegree = 111'320.0;
    const QGeoCoordinate at = moving->coordinate();
    const QGeoCoordinate centre = circle->coordinate();
    const double radiusLatitude = circle->radius() / kMetresPerDegree;
    const double radiusLongitude = radiusLatitude / std::cos(qDegreesToRadians(centre.latitude()));
    const double north = std::max(at.latitude(), centre.latitude() + radiusLatitude);
    const double south = std::min(at.latitude(), centre.latitude() - radiusLatitude);
    const double east = std::max(at.longitude(), centre.longitude() + radiusLongitude);
    const double west = std::min(at.longitude(), centre.longitude() - radiusLongitude);
    map->setRegion(CoordinateRegion::make(QGeoCoordinate((north + south) / 2, (east + west) / 2), (north - south) * 1.8,
                                          (east - west) * 1.8),
                   false);
    return true;
}

} // namespace

namespace TourStages {

QList<TourStage> tracking(TourScreens &screens, QObject *context)
{
    // The monitoring tab's tracking screen, and the one pushed over the main interface.
    const auto tab = [&screens]() -> QWidget * {
        TabBarController *tabs = screens.tabs();
        Screen *shown = tabs ? tabs->selectedViewController() : nullptr;
        return shown && shown->objectName() == ScreenName::kOnlineTrackVC ? shown : nullptr;
    };
    const auto tabMap = [tab] { return TourUi::find<MapView>(tab(), kMap); };
    const auto topMap = [&screens] { return TourUi::find<MapView>(screens.top(ScreenName::kOnlineTrackVC), kMap); };
    auto replaySteps = std::make_shared<int>(0);
    auto movers = std::make_shared<Movers>();
    return {
        // Tab 3: the current device's marker and its stored fence.
        {QStringLiteral("tracking-live.png"),
         [&screens] {
             TabBarController *tabs = screens.tabs();
             if (tabs)
                 tabs->setSelectedIndex(2);
             return tabs != nullptr;
         },
         [tabMap] {
             const MapView *map = tabMap();
             return map && marker(map) && fence(map);
         },
         20000,
         [tabMap] {
             MapView *map = tabMap();
             return map && showMarkerAndFence(map);
         }},
        // The same with the summary panel open.
        {QStringLiteral("tracking-panel.png"), [tab] { return TourUi::tap(TourUi::find(tab(), QStringLiteral("showButton"))); },
         [tab] { return TourUi::isShown(TourUi::find(tab(), QStringLiteral("sumView"))); }, 5000},
        loadDevices(screens, context),
        // Tracking mode after two polls: the marker and the line of its fixes, for a device on the move
        // (a parked or offline one draws no line), which stays the current device for the replay. Polls come every 10 s,
        // and a device waits at a light for up to 45 s.
        {QStringLiteral("tracking-line.png"),
         [&screens, movers] {
             for (const MobileDeviceAndLocation &row : screens.devices()) {
                 // An offline device keeps the speed of its last fix but moves no more.
                 if (ValueKinds::real(row.Speed) > 0.0 && ValueKinds::integer(row.deviceOnlineState) != kOffline)
                     movers->rows.append(row);
             }
             if (!movers->rows.isEmpty())
                 TourScreens::makeCurrent(movers->rows.first());
             movers->followed.start();
             return screens.push(ScreenName::kOnlineTrackVC, {{ScreenArg::kCurrentModel, 0}, {ScreenArg::kIsShowTrack, true}});
         },
         [topMap, movers] {
             const MapView *map = topMap();
             if (map && showsLine(map))
                 return true;
             // The screen asks for the current device at each poll: the next one on the move takes over.
             if (movers->followed.isValid() && movers->followed.elapsed() > kMoverPatienceMs && movers->rows.size() > 1) {
                 movers->rows.removeFirst();
                 TourScreens::makeCurrent(movers->rows.first());
                 movers->followed.restart();
             }
             return false;
         },
         90000, [] { return true; }},   // the picture once the marker and the map have finished moving to the fix
        // The replay time panel over the replay screen, at the fastest speed.
        {QStringLiteral("replay-panel.png"),
         [&screens] {
             Singleton::shared().setPlayerSpeed(Singleton::kFastestPlayerSpeed);
             return screens.push(ScreenName::kOnlineTrackVC, {{ScreenArg::kCurrentModel, 1}, {ScreenArg::kIsShowTrack, true}});
         },
         [&screens] {
             return screens.top(ScreenName::kOnlineTrackVC) && TourUi::findShown(QStringLiteral("datePickerView")) != nullptr;
         },
         20000},
        // The default window replayed a few seconds in: marker, line, progress strip and bar.
        {QStringLiteral("replay.png"),
         [&screens, context, replaySteps] {
             // Each step of the replay moves its progress bar on.
             QWidget *strip = TourUi::find(screens.top(ScreenName::kOnlineTrackVC), QStringLiteral("replayProgress"));
             auto *bar = strip ? strip->findChild<QProgressBar *>() : nullptr;
             if (!bar)
                 return false;
             QObject::connect(bar, &QProgressBar::valueChanged, context, [replaySteps](int value) {
                 if (value > 0)
                     ++*replaySteps;
             });
             return TourUi::tap(TourUi::findShown(QStringLiteral("btnConfirm")));
         },
         [replaySteps] { return *replaySteps >= kReplayStepsShown; }, 30000},
        // The geofence screen of the current device, opened directly.
        {QStringLiteral("geofence.png"),
         [&screens] {
             QVariantMap args;
             if (const std::optional<MobileDeviceAndLocation> device = TourScreens::current())
                 args.insert(ScreenArg::kDeviceInfo, QVariant::fromValue(*device));
             return screens.push(ScreenName::kElectricRailVC, args);
         },
         [&screens] { return screens.top(ScreenName::kElectricRailVC) != nullptr; }, 20000},
    };
}

} // namespace TourStages
