// The tour's places: hotels near the phone, the route form with a destination typed and the route to the first
// place found, the tracking screen's route to the device, and the speed-camera screens (the newest points,
// the reported list, a row swiped for its delete button, a point on the map, and a report's limits).

#include "TourStages.h"

#include "LocationService.h"
#include "MapAnnotation.h"
#include "MapRegion.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "PlaceSearchClient.h"
#include "ScreenTable.h"
#include "TourScreens.h"
#include "TourUi.h"

#include <QAbstractItemView>

#include <algorithm>
#include <memory>

namespace {

const QString kSpeedLimit = QStringLiteral("SpeedLimitViewController");
const QString kReport = QStringLiteral("CloudDogVC");

// The drop-down of the speed-camera screen lists the account's devices, and its newest points show as cards.
bool devicesListed(QWidget *cameras)
{
    return cameras && TourUi::networkIdle() && TourUi::rowCount(TourUi::find(cameras, QStringLiteral("deviceTableView"))) > 0
           && TourUi::find(cameras, QStringLiteral("EDogView"));
}

bool hasPosition(const QObject *screen)
{
    if (!screen)
        return false;
    const QList<LocationService *> services = screen->findChildren<LocationService *>();
    return std::any_of(services.cbegin(), services.cend(), [](const LocationService *service) { return service->location().has_value(); });
}

} // namespace

namespace TourStages {

QList<TourStage> places(TourScreens &screens, QObject *context)
{
    const auto top = [&screens](const QString &name) { return screens.top(name); };
    const auto map = [top](const QString &screen) { return TourUi::find<MapView>(top(screen), QStringLiteral("mapView")); };
    const auto cameras = [top] { return top(ScreenName::kCloudDogTV); };
    const auto pointList = [cameras] { return TourUi::find<QAbstractItemView>(cameras(), QStringLiteral("savatableView")); };
    // The speed-camera screen in picker mode with its device drop-down open.
    const auto openCameras = [&screens, cameras] {
        return screens.push(ScreenName::kCloudDogTV, {{ScreenArg::kIsCloudDog, true}})
               && TourUi::tap(TourUi::find(cameras(), QStringLiteral("dropDownButton")));
    };
    const auto pickFirstDevice = [cameras] {
        return TourUi::tapRow(TourUi::find<QAbstractItemView>(cameras(), QStringLiteral("deviceTableView")), 0);
    };
    auto cityKnown = std::make_shared<bool>(false);
    return {
        // Hotels around the phone, pinned.
        {QStringLiteral("nearby.png"), [&screens] { return screens.push(ScreenName::kNearSearchVC); },
         [map] {
             const MapView *shown = map(ScreenName::kNearSearchVC);
             return shown && shown->userLocationCoordinate().isValid();
         },
         20000,
         [map, top] {
             MapView *shown = map(ScreenName::kNearSearchVC);
             QWidget *bar = TourUi::find(top(ScreenName::kNearSearchVC), QStringLiteral("nearSearchBar"));
             if (!shown || !bar)
                 return false;
             // Wide enough for the 2 km of the search around the phone.
             shown->setRegion(CoordinateRegion::make(shown->userLocationCoordinate(), 0.03, 0.03), false);
             TourUi::type(bar, QStringLiteral("hotel"));
             TourUi::pressReturn(bar);
             return true;
         }},
        // A destination typed into the form once the phone's city is known, and the places found for it.
        {QStringLiteral("route-form.png"),
         [&screens, context, top, cityKnown] {
             if (!screens.push(ScreenName::kNavigationOptVC))
                 return false;
             QWidget *form = top(ScreenName::kNavigationOptVC);
             auto *search = form ? form->findChild<PlaceSearchClient *>() : nullptr;
             if (!search)
                 return false;
             QObject::connect(search, &PlaceSearchClient::reGeocodeAnswered, context,
                              [cityKnown](const PlaceSearchRequest &, const std::optional<QString> &city) {
                                  if (city && !city->isEmpty())
                                      *cityKnown = true;
                              });
             return true;
         },
         [cityKnown] { return *cityKnown; }, 20000,
         [top] {
             QWidget *destination = TourUi::find(top(ScreenName::kNavigationOptVC), QStringLiteral("destinationText"));
             TourUi::focus(destination);
             TourUi::type(destination, QStringLiteral("Harbour"));
             return destination != nullptr;
         }},
        // The first place chosen: the driving route from the phone to it.
        {QStringLiteral("route.png"),
         // The places may still be on their way at the first tap: the list is there, its rows may not be yet.
         [top] {
             auto *places = TourUi::find<QAbstractItemView>(top(ScreenName::kNavigationOptVC), QStringLiteral("resultTV"));
             TourUi::tapRow(places, 0);
             return places != nullptr;
         },
         // Tapped again until the route opens.
         [top] {
             if (top(QStringLiteral("NavigationVC")))
                 return true;
             TourUi::tapRow(TourUi::find<QAbstractItemView>(top(ScreenName::kNavigationOptVC), QStringLiteral("resultTV")), 0);
             return false;
         },
         20000},
        // The tracking screen's route from the phone to the current device, with its first instruction.
        {QStringLiteral("tracking-route.png"),
         [&screens] { return screens.push(ScreenName::kOnlineTrackVC, {{ScreenArg::kCurrentModel, 0}}); },
         [map] {
             const MapView *shown = map(ScreenName::kOnlineTrackVC);
             if (!shown || !shown->locationService() || !shown->locationService()->location())
                 return false;
             const auto annotations = shown->annotations();
             return std::any_of(annotations.cbegin(), annotations.cend(), [](const std::shared_ptr<MapAnnotation> &annotation) {
                 return std::dynamic_pointer_cast<MovingAnnotation>(annotation) != nullptr;
             });
         },
         20000,
         [top] {
             QWidget *panel = TourUi::find(top(ScreenName::kOnlineTrackVC), QStringLiteral("sumView"));
             return TourUi::tap(TourUi::find(panel, QStringLiteral("navigation")));
         }},
        // The picker with a detector chosen and the newest points as cards.
        {QStringLiteral("speed-cameras.png"), openCameras, [cameras] { return devicesListed(cameras()); }, 20000, pickFirstDevice},
        {QStringLiteral("speed-camera-list.png"),
         [cameras] { return TourUi::tap(TourUi::find(TourUi::find(cameras(), QStringLiteral("segment")), QStringLiteral("segment1"))); },
         [pointList] { return TourUi::networkIdle() && TourUi::rowCount(pointList()) > 0; }, 20000},
        // A swipe to the left on the second point has brought out its delete button.
        {QStringLiteral("speed-camera-swipe.png"), [pointList] { return TourUi::swipeRowLeft(pointList(), 1); },
         [cameras] { return TourUi::isShown(TourUi::find(cameras(), QStringLiteral("swipeDeleteButton"))); }, 5000, {},
         // A tap elsewhere in the list puts the button away and does nothing more.
         [pointList] { return TourUi::tapRow(pointList(), 0); }},
        {QStringLiteral("speed-camera-map.png"), [pointList] { return TourUi::tapRow(pointList(), 0); },
         [top] { return top(QStringLiteral("DogLocationViewController")) != nullptr; }, 5000},
        // A report for the first detector: its limits, once the phone's position is known, with the confirmation
        // of 60 km/h.
        {QString(), openCameras, [cameras] { return devicesListed(cameras()); }, 20000},
        {QString(),
         [cameras, pickFirstDevice] { return pickFirstDevice() && TourUi::tap(TourUi::find(cameras(), QStringLiteral("addTest"))); },
         [top] { return TourUi::find(top(kReport), QStringLiteral("typeCell")) != nullptr; }, 5000},
        {QStringLiteral("speed-limit.png"), [top] { return TourUi::tap(TourUi::find(top(kReport), QStringLiteral("typeCell"))); },
         [&screens, top] { return top(kSpeedLimit) && hasPosition(screens.screen(kReport)); }, 20000,
         [top] { return TourUi::tap(TourUi::find(top(kSpeedLimit), QStringLiteral("limit_60"))); },
         // Cancel: the alert is a window of its own and would stay over every later picture; nothing is sent.
         [] { return TourUi::tap(TourUi::findShown(QStringLiteral("alertButton1"))); }},
    };
}

} // namespace TourStages
