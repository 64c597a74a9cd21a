/*
 * The tracking screen: a map whose markers, lines and circles come from live polling (LivePoll),
 * trace replay (ReplayPlayer), fence circles (TrackFence) and routing (RouteToDevice). A
 * three-part segment switches between them. m_currentModel picks live (0) or replay (1) mode, and
 * m_isShowTrack says whether a track line is drawn. The appearance hooks use both to redraw what
 * is stored. The disappearance hooks stop every part, so no late answer draws on a hidden map.
 * Live tracks are kept in the Singleton's track table under the last chosen serial number, not on
 * the screen, and are cleared when the screen has disappeared or the app goes to the background.
 */
#include "OnlineTrackVC.h"

#include "AlertBox.h"
#include "DatePickerView.h"
#include "HelperViews.h"
#include "Images.h"
#include "LivePoll.h"
#include "MapCircle.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "ReplayPlayer.h"
#include "RouteToDevice.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "Texts.h"
#include "TrackFence.h"
#include "TrackingSummaryPanel.h"
#include "TrackingRequests.h"
#include "WaitingOverlay.h"

std::shared_ptr<MapPath> OnlineTrackVC::path()
{
    // Looks up the entry for the current serial number; with no entry the result is a null
    // pointer.
    return Singleton::shared().allPath().value(Singleton::shared().lastSerialnumber());
}

void OnlineTrackVC::setPath(std::shared_ptr<MapPath> track)
{
    Singleton::TrackTable &table = Singleton::shared().allPath();
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    // A null track removes the entry instead of storing null.
    if (track)
        table.insert(serialNumber, std::move(track));
    else
        table.remove(serialNumber);
}

OnlineTrackVC::OnlineTrackVC(QWidget *parent)
    : Screen(parent)
    , m_mapView(new MapView(this))
    , m_line(m_mapView)
    , m_poll(new LivePoll([this] { return isCurrentScreen(); }, this))
    , m_player(new ReplayPlayer([this] { return m_currentModel == 1; }, this))
    , m_fence(new TrackFence(this))
    , m_route(new RouteToDevice([this] { return phonePosition(); }, [this] { return m_poll->deviceInfo(); }, this))
{
    setObjectName(ScreenName::kOnlineTrackVC);
    m_mapView->setObjectName(QStringLiteral("mapView"));
    m_mapView->setDelegate(this);
    m_popoverDismiss.setSingleShot(true);
    m_popoverDismiss.setInterval(kPopoverDismissMs);
    // When the timer fires, the replay popover is closed only if it still exists.
    connect(&m_popoverDismiss, &QTimer::timeout, this, [this] {
        if (m_replayPopover)
            m_replayPopover->dismiss(true);
    });
    connectParts();
    constructNavigationLabel();
    connectRoute();
}

OnlineTrackVC::~OnlineTrackVC()
{
    // The map goes with the screen; the marker must not outlive its view's map.
    m_mapView->setDelegate(nullptr);
}

void OnlineTrackVC::connectParts()
{
    connect(m_poll, &LivePoll::rowArrived, this, &OnlineTrackVC::setOnlineLocation);
    connect(m_poll, &LivePoll::noDevice, this, &OnlineTrackVC::showSelectDeviceAlert);
    connect(m_player, &ReplayPlayer::fixReached, this, &OnlineTrackVC::setReplayLocation);
    connect(m_player, &ReplayPlayer::ended, this, &OnlineTrackVC::showReplayBanner);
    connect(m_fence, &TrackFence::noDevice, this, &OnlineTrackVC::showSelectDeviceAlert);
    connect(m_fence, &TrackFence::loadFailed, this,
            [this] { Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this); });
    connect(m_fence, &TrackFence::circleDue, this, [this](double latitude, double longitude, double radius) {
        m_mapView->addOverlay(MapCircle::circleWithCenterCoordinate(QGeoCoordinate(latitude, longitude), radius));
    });
    connect(m_fence, &TrackFence::circlesGone, this, [this] { m_mapView->removeOverlays(MapOverlay::Kind::Circle); });
}

DatePickerView *OnlineTrackVC::datePickerView() const
{
    // Non-null only while the replay popover exists and its content is a DatePickerView.
    return m_replayPopover ? qobject_cast<DatePickerView *>(m_replayPopover->contentView()) : nullptr;
}

bool OnlineTrackVC::isTabOfMainInterface() const
{
    const TabBarController *tabs = tabBarController();
    // Counts as the main interface only when the tab bar controller itself sits in a navigation
    // controller.
    return tabs && tabs->navigationController();
}

NavigationItem *OnlineTrackVC::barItem()
{
    // In the main interface the bar belongs to the tab bar controller, so titles and buttons go
    // there.
    if (isTabOfMainInterface())
        return tabBarController()->navigationItem();
    return navigationItem();
}

bool OnlineTrackVC::isCurrentScreen() const
{
    // The selected tab in the main interface, the top of the navigation stack elsewhere; with
    // neither, false.
    if (isTabOfMainInterface())
        return tabBarController()->selectedViewController() == this;
    const NavigationController *navigation = navigationController();
    return navigation && navigation->topViewController() == this;
}

void OnlineTrackVC::showSelectDeviceAlert()
{
    // The alert can outlive the screen; the guarded pointer makes its button do nothing once the
    // screen has gone.
    const QPointer<OnlineTrackVC> self(this);
    AlertBox::present(Texts::text(QStringLiteral("notice")), Texts::text(QStringLiteral("select_at_least_device")),
                      Texts::text(QStringLiteral("ok")), {}, [self](int) {
                          // The device list is tab 1 of the main interface; elsewhere the alert just closes.
                          if (self && self->isTabOfMainInterface())
                              self->tabBarController()->setSelectedIndex(1);
                      });
}

// --- lifecycle

void OnlineTrackVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    m_mapView->setShowsUserLocation(true);
    if (isTabOfMainInterface()) {
        // As a tab the screen resets to live mode on each appearance, while m_isShowTrack keeps
        // its value.
        m_currentModel = 0;
        tabBarController()->navigationItem()->setTitle(Texts::text(QStringLiteral("online_monitoring")));
    }
    if (m_route->isNavigation()) {
        // Routing ends: its lines go and only the track's own line stays. Sparing the map's last line
        // instead would keep the route line of an earlier visit, whose track line went with the track.
        m_route->endNavigation();
        // After routing ends, the extra lines and every annotation but the moving marker are
        // removed.
        dropOtherLines();
        m_mapView->removeAnnotationsIf([](const MapAnnotation &annotation) {
            return !qobject_cast<const MovingAnnotation *>(&annotation);
        });
    }
    if (TabBarController *tabs = tabBarController())
        tabs->navigationItem()->setRightBarButtonItem(nullptr);
    layOutMapView();

    // In replay mode with a replayed path, the marker is redrawn at the path's last point, index
    // pointCount() - 1.
    if (const std::shared_ptr<MapPath> replayed = m_player->trackPath(); m_currentModel == 1 && replayed) {
        placeMarker(replayed, true);
        const auto [latitude, longitude] = MapProjection::toCoordinate(replayed->points()[replayed->pointCount() - 1]);
        updateReplayLocation(latitude, longitude, false);
        updateReplayRouteView();
    }
    const std::shared_ptr<MapPath> live = path();
    // In live mode the marker goes to the stored track's last point, with the line only when
    // m_isShowTrack is set.
    if (m_currentModel == 0 && live) {
        placeMarker(live, m_isShowTrack);
        const auto [latitude, longitude] = MapProjection::toCoordinate(live->points()[live->pointCount() - 1]);
        updateOnlineLocation(latitude, longitude, false);
        updateOnlineRouteView();
    }
    // Both modes reload the fence so its circles are redrawn.
    if (m_currentModel == 0 || m_currentModel == 1)
        loadGeofence();
}

void OnlineTrackVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    if (m_currentModel == 0) {
        // In live mode the title follows m_isShowTrack, and a poll starts at once.
        setTitle(Texts::text(m_isShowTrack ? QStringLiteral("online_tracking") : QStringLiteral("online_monitoring")));
        loadCurrentLocation();
        return;
    }
    if (m_currentModel == 1) {
        if (m_isShowTrack)
            setTitle(Texts::text(QStringLiteral("track_play_back")));
        // A replay without a trace list is started; without a device row the poll asks for one.
        if (!m_player->trackList())
            didTrackReplay();
        if (!m_poll->deviceInfo())
            loadCurrentLocation();
    }
}

void OnlineTrackVC::viewWillDisappear(bool animated)
{
    Screen::viewWillDisappear(animated);
    // Nothing that comes back later may draw on a hidden map: no replay start, no poll, trace or fence
    // answer. The next appearance starts from a first fix.
    m_poll->stop();
    m_player->cancelStart();
    ServiceRequest::invalidate(this, TrackingRequests::kTrace);
    m_fence->invalidate();
    if (m_trackHud)
        m_trackHud->hideAnimated(false);
    m_mapView->setShowsUserLocation(false);
    if (TabBarController *tabs = tabBarController())
        tabs->navigationItem()->setTitleView(nullptr);
    m_player->stopTimer();
    removeMarker();
}

void OnlineTrackVC::viewDidDisappear(bool animated)
{
    Screen::viewDidDisappear(animated);
    // Drops the stored live track only once the screen is fully gone; viewWillDisappear has
    // already removed the marker.
    clearPath();
}

void OnlineTrackVC::didToBackground()
{
    clearPath();
}

// --- modes

void OnlineTrackVC::doTapGestureForSegment(double x)
{
    // Example: a width of 300 gives thirds of 100, so x = 150 picks index 1. An x of exactly 0,
    // 100 or 200, or from 300 on, picks nothing and the tap is ignored.
    const double third = m_segment->width() / 3.0;
    int index = -1;
    if (x > 0 && x < third)
        index = 0;
    else if (x > third && x < 2 * third)
        index = 1;
    else if (x > 2 * third && x < 3 * third)
        index = 2;
    if (index < 0)
        return;
    m_segment->setSelectedSegmentIndex(index);
    trackTypeChanged();
}

void OnlineTrackVC::trackTypeChanged()
{
    const int index = m_segment->selectedSegmentIndex();
    // Ignores -1 (no selection) and any index beyond the three segments.
    if (index < 0 || index > 2)
        return;
    if (index == 2) {
        // Index 2 is replay: mode 1 with the track shown.
        m_currentModel = 1;
        m_isShowTrack = true;
        didTrackReplay();
    } else {
        // Leaving a replay keeps its trace and timer, but the timer stops: a live map takes no steps.
        m_currentModel = 0;
        m_isShowTrack = index == 1;
        m_player->stopTimer();
        if (m_trackView && index == 1)
            m_trackView->show();
    }
    m_route->endNavigation();
    // Fence circles go too and are drawn again only when the fence next loads.
    m_mapView->removeAllOverlays();
    // Only moving markers survive, so the current position stays on the map across the switch.
    m_mapView->removeAnnotationsIf([](const MapAnnotation &annotation) {
        return !qobject_cast<const MovingAnnotation *>(&annotation);
    });
    if (index == 0 && m_trackView)
        m_trackView->hide();
    if (index == 1)
        updateOnlineRouteView();
}

// --- zoom, panel, map type

void OnlineTrackVC::didBigger(int tag)
{
    CoordinateRegion region = m_mapView->region();
    // kBiggerTag halves the span (zoom in) and any other tag doubles it; a latitude span of 0.04
    // becomes 0.02 or 0.08.
    const double factor = tag == kBiggerTag ? 0.5 : 2.0;
    region.span.latitudeDelta *= factor;
    region.span.longitudeDelta *= factor;
    m_mapView->setRegion(region, true);
    // The buttons are judged on the target span, not on the animated region in between.
    checkButtonState(region.span.latitudeDelta);
}

void OnlineTrackVC::didSmaller()
{
    // Nothing calls it: both zoom buttons go through didBigger with their tag.
}

void OnlineTrackVC::checkButtonState(double latitudeDelta)
{
    // Zooming in stays possible while the span is above kZoomInLimit, and zooming out while it is
    // below kZoomOutLimit.
    m_btnBigger->setEnabled(latitudeDelta > kZoomInLimit);
    m_btnSmaller->setEnabled(latitudeDelta < kZoomOutLimit);
}

void OnlineTrackVC::showOrHiddenSumView()
{
    m_sumView->setVisible(!m_sumView->isVisible());
    // Raised so the panel sits above the map when shown.
    if (m_sumView->isVisible())
        m_sumView->raise();
    m_showButton->setIcon(Images::icon(m_sumView->isVisible() ? QStringLiteral("hidden_btn") : QStringLiteral("show_btn")));
}

void OnlineTrackVC::hiddenSumView()
{
    m_sumView->hide();
    m_showButton->setIcon(Images::icon(QStringLiteral("show_btn")));
}

void OnlineTrackVC::changeToSatellite()
{
    // A hybrid map is left as it is, and the panel's choice is not changed.
    switch (m_mapView->mapType()) {
    case MapView::MapType::Standard:
        m_mapView->setMapType(MapView::MapType::Satellite);
        m_sumView->showMapTypeChoice(true);
        break;
    case MapView::MapType::Satellite:
        m_mapView->setMapType(MapView::MapType::Standard);
        m_sumView->showMapTypeChoice(false);
        break;
    case MapView::MapType::Hybrid:
        break;
    }
}

// --- the parts' entry points

void OnlineTrackVC::loadCurrentLocation()
{
    m_poll->load();
}

void OnlineTrackVC::doDirect()
{
    m_route->doDirect();
}

void OnlineTrackVC::loadGeofence()
{
    m_fence->load();
}

void OnlineTrackVC::doShefang()
{
    // Passes the poll's latest row, which is none before the first successful poll; TrackFence
    // decides what follows.
    m_fence->arm(m_poll->deviceInfo());
}

void OnlineTrackVC::doChefang()
{
    m_fence->disarm(m_poll->deviceInfo());
}
