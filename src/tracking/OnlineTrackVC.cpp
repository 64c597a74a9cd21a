#include "OnlineTrackVC.h"

#include "AlertBox.h"
#include "DatePickerView.h"
#include "Images.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "Popover.h"
#include "ReplayBar.h"
#include "ReplayProgressStrip.h"
#include "RootWindow.h"
#include "RouteView.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "Texts.h"
#include "TouchObserverRecognizer.h"
#include "TrackingRequests.h"
#include "TrackingSummaryPanel.h"
#include "ValueKinds.h"
#include "WaitingOverlay.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int kSegmentHeight = 30;
constexpr int kMapTop = 33;
constexpr int kZoomSide = 36;
constexpr int kShowButtonSide = 58;
constexpr int kNavigationBars = 64;   // status bar and navigation bar above the screen's view
constexpr int kTabBarRoom = 93;       // the replay bar's distance from the bottom: on top of a tab bar

const QString kToBackground = QStringLiteral("toBackground");
const QString kObjectMoved = QStringLiteral("Object Moved Notification");

bool isTallScreen()
{
    return RootWindow::screenSize().height() == 568;
}

QPushButton *zoomButton(int tag, const QString &picture, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setProperty("tag", tag);
    button->setObjectName(tag == OnlineTrackVC::kBiggerTag ? QStringLiteral("btnBigger") : QStringLiteral("btnSmaller"));
    button->setFocusPolicy(Qt::NoFocus);
    QIcon icon;
    icon.addPixmap(Images::image(picture), QIcon::Normal);
    icon.addPixmap(Images::image(picture + QStringLiteral("_disable")), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(kZoomSide - 10, kZoomSide - 10));
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255, 255, 255, 230); border: 0.5px solid gray;"
                                         " border-radius: 3px; } QPushButton:pressed { background: #e4e4e4; }"));
    return button;
}

} // namespace

std::shared_ptr<MapPath> OnlineTrackVC::path()
{
    return Singleton::shared().allPath().value(Singleton::shared().lastSerialnumber());
}

void OnlineTrackVC::setPath(std::shared_ptr<MapPath> track)
{
    Singleton::TrackTable &table = Singleton::shared().allPath();
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    if (track)
        table.insert(serialNumber, std::move(track));
    else
        table.remove(serialNumber);
}

OnlineTrackVC::OnlineTrackVC(QWidget *parent)
    : Screen(parent)
    , m_mapView(new MapView(this))
    , m_line(m_mapView)
{
    setObjectName(ScreenName::kOnlineTrackVC);
    m_mapView->setObjectName(QStringLiteral("mapView"));
    m_mapView->setDelegate(this);
    m_timerReplay.setTimerType(Qt::PreciseTimer);
    connect(&m_timerReplay, &QTimer::timeout, this, &OnlineTrackVC::updateTimer);
    m_pollTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &OnlineTrackVC::loadCurrentLocation);
    m_replayStart.setSingleShot(true);
    m_replayStart.setInterval(kReplayStartMs);
    connect(&m_replayStart, &QTimer::timeout, this, &OnlineTrackVC::replayPlay);
    m_popoverDismiss.setSingleShot(true);
    m_popoverDismiss.setInterval(kPopoverDismissMs);
    connect(&m_popoverDismiss, &QTimer::timeout, this, [this] {
        if (m_replayPopover)
            m_replayPopover->dismiss(true);
    });
}

OnlineTrackVC::~OnlineTrackVC()
{
    // The map goes with the screen; the marker must not outlive its view's map.
    m_mapView->setDelegate(nullptr);
}

void OnlineTrackVC::setStepsDrivenByCaller(bool driven)
{
    m_timerReplay.blockSignals(driven);
    m_replayStart.blockSignals(driven);
}

DatePickerView *OnlineTrackVC::datePickerView() const
{
    return m_replayPopover ? qobject_cast<DatePickerView *>(m_replayPopover->contentView()) : nullptr;
}

// --- building

void OnlineTrackVC::viewDidLoad()
{
    constructNavigationItem();
    constructReplayBarAndProgressView();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(DatePickerView::kDismissAllPopover, this, [this](const Notification &) { noticeDismissPopover(); });
    center.addObserver(kToBackground, this, [this](const Notification &) { didToBackground(); });

    m_isNavigation = false;
    constructNavigation();
    // The first instruction of a route to the device.
    m_navigationLabel = new QLabel(m_mapView);
    m_navigationLabel->setObjectName(QStringLiteral("navigationLabel"));
    m_navigationLabel->setTextFormat(Qt::PlainText);
    m_navigationLabel->setGeometry(20, 10, 280, 60);
    m_navigationLabel->setWordWrap(true);
    m_navigationLabel->setAlignment(Qt::AlignCenter);
    m_navigationLabel->setStyleSheet(QStringLiteral("color: white; border-radius: 5px; background: rgba(46, 46, 46, 178);"));
    m_navigationLabel->hide();

    // A finger on the map stops the following, so the map does not jump away under a drag.
    m_touchObserver = new TouchObserverRecognizer(this);
    m_touchObserver->setTouchesBeganCallback([this](const QList<QEventPoint> &, QEvent *) { m_isLockMapview = true; });
    m_touchObserver->setTouchesEndCallback([this](const QList<QEventPoint> &, QEvent *) { m_isLockMapview = false; });
    m_mapView->addTouchObserver(m_touchObserver);

    constructZoomButtons();
    m_fetchCount = 0;
    constructSumView();

    connect(m_mapView, &MapView::didSelectAnnotationView, this, &OnlineTrackVC::didSelectAnnotationView);
    connect(m_mapView, &MapView::didDeselectAnnotationView, this, &OnlineTrackVC::didDeselectAnnotationView);
    connect(m_mapView, &MapView::calloutAccessoryControlTapped, this, [this](AnnotationView *) { annotationDetail(); });
    connect(m_mapView, &MapView::mapTapped, this, &OnlineTrackVC::hiddenSumView);
}

void OnlineTrackVC::constructNavigationItem()
{
    m_segment = new SegmentedControl(this);
    m_segment->setObjectName(QStringLiteral("trackSegment"));
    m_segment->setItems({Texts::text(QStringLiteral("online_monitoring")), Texts::text(QStringLiteral("online_tracking")),
                         Texts::text(QStringLiteral("track_play_back"))});
    m_segment->setGeometry(10, 0, 300, kSegmentHeight);
    m_segment->setSelectedSegmentIndex(m_currentModel != 0 ? 2 : m_isShowTrack ? 1 : 0);
    // The segment's own buttons do not switch: the tap's position does (a tap exactly on a boundary is
    // no choice), and a tap on the selected item runs its mode again.
    for (int i = 0; i < m_segment->numberOfSegments(); ++i)
        m_segment->segment(i)->installEventFilter(this);
}

void OnlineTrackVC::constructZoomButtons()
{
    const QSize screen = RootWindow::screenSize();
    m_btnBigger = zoomButton(kBiggerTag, QStringLiteral("icon_main_big"), this);
    m_btnBigger->setGeometry(screen.width() - 43, screen.height() - kNavigationBars - 144, kZoomSide, kZoomSide);
    m_btnSmaller = zoomButton(kSmallerTag, QStringLiteral("icon_main_small"), this);
    m_btnSmaller->setGeometry(screen.width() - 43, screen.height() - kNavigationBars - 180, kZoomSide, kZoomSide);
    connect(m_btnBigger, &QPushButton::clicked, this, [this] { didBigger(kBiggerTag); });
    connect(m_btnSmaller, &QPushButton::clicked, this, [this] { didBigger(kSmallerTag); });
}

void OnlineTrackVC::constructSumView()
{
    m_sumView = new TrackingSummaryPanel(this);
    m_sumView->setGeometry(45, isTallScreen() ? 140 : 100, 230, 185);
    m_sumView->hide();
    connect(m_sumView, &TrackingSummaryPanel::fortifyPressed, this, &OnlineTrackVC::doShefang);
    connect(m_sumView, &TrackingSummaryPanel::disarmPressed, this, &OnlineTrackVC::doChefang);
    connect(m_sumView, &TrackingSummaryPanel::mapTypePressed, this, &OnlineTrackVC::changeToSatellite);
    connect(m_sumView, &TrackingSummaryPanel::backgroundTapped, this, &OnlineTrackVC::hiddenSumView);
    connect(m_sumView, &TrackingSummaryPanel::navigationPressed, this, &OnlineTrackVC::doDirect);

    m_showButton = new QPushButton(this);
    m_showButton->setObjectName(QStringLiteral("showButton"));
    m_showButton->setFocusPolicy(Qt::NoFocus);
    m_showButton->setIcon(Images::icon(QStringLiteral("show_btn")));
    m_showButton->setIconSize(QSize(kShowButtonSide, kShowButtonSide));
    m_showButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    const int bottom = RootWindow::screenSize().height() - kNavigationBars;
    m_showButton->setGeometry(10, bottom - (isTabOfMainInterface() ? 144 : 100), kShowButtonSide, kShowButtonSide);
    connect(m_showButton, &QPushButton::pressed, this, &OnlineTrackVC::showOrHiddenSumView);
}

void OnlineTrackVC::constructReplayBarAndProgressView()
{
    const int bottom = RootWindow::screenSize().height() - kNavigationBars;
    if (!m_toolBar) {
        m_toolBar = new ReplayBar(Singleton::shared().playerSpeed(), this);
        m_toolBar->setGeometry(0, bottom - (tabBarController() ? kTabBarRoom : ReplayBar::kHeight), 320, ReplayBar::kHeight);
        m_toolBar->hide();
        connect(m_toolBar, &ReplayBar::playTapped, this, &OnlineTrackVC::replayPlay);
        connect(m_toolBar, &ReplayBar::refreshTapped, this, &OnlineTrackVC::replayRefresh);
        connect(m_toolBar, &ReplayBar::doneTapped, this, &OnlineTrackVC::replayStop);
        connect(m_toolBar, &ReplayBar::speedChanged, this, &OnlineTrackVC::didChangeSpeed);
        layOutMapView();
    }
    if (!m_progressBGView) {
        // Below the segment, over the top of the map, so it covers neither the mode switch nor the bar.
        m_progressBGView = new ReplayProgressStrip(this);
        m_progressBGView->setGeometry(0, kMapTop, 320, ReplayProgressStrip::kHeight);
        m_progressBGView->hide();
    }
}

void OnlineTrackVC::layOutMapView()
{
    m_mapView->setGeometry(0, kMapTop, 320, height() - kSegmentHeight);
    m_mapView->lower();
}

void OnlineTrackVC::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    if (isViewLoaded())
        layOutMapView();
}

bool OnlineTrackVC::isTabOfMainInterface() const
{
    const TabBarController *tabs = tabBarController();
    return tabs && tabs->navigationController();
}

NavigationItem *OnlineTrackVC::barItem()
{
    if (isTabOfMainInterface())
        return tabBarController()->navigationItem();
    return navigationItem();
}

bool OnlineTrackVC::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !m_segment || button->parentWidget() != m_segment)
        return Screen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (button->rect().contains(mouse->position().toPoint()))
            doTapGestureForSegment(button->mapTo(m_segment, mouse->position()).x());
        return true;
    }
    default:
        return Screen::eventFilter(watched, event);
    }
}

// --- lifecycle

void OnlineTrackVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    m_mapView->setShowsUserLocation(true);
    if (isTabOfMainInterface()) {
        m_currentModel = 0;
        tabBarController()->navigationItem()->setTitle(Texts::text(QStringLiteral("online_monitoring")));
    }
    if (m_isNavigation) {
        // Routing ends: its lines go and only the track's own line stays. Sparing the map's last line
        // instead would keep the route line of an earlier visit, whose track line went with the track.
        endNavigation();
        dropOtherLines();
        m_mapView->removeAnnotationsIf([](const MapAnnotation &annotation) {
            return !qobject_cast<const MovingAnnotation *>(&annotation);
        });
    }
    if (TabBarController *tabs = tabBarController())
        tabs->navigationItem()->setRightBarButtonItem(nullptr);
    layOutMapView();

    if (m_currentModel == 1 && m_trackPath) {
        placeMarker(m_trackPath, true);
        const auto [latitude, longitude] = MapProjection::toCoordinate(m_trackPath->points()[m_trackPath->pointCount() - 1]);
        updateReplayLocation(latitude, longitude, false);
        updateReplayRouteView();
    }
    const std::shared_ptr<MapPath> live = path();
    if (m_currentModel == 0 && live) {
        placeMarker(live, m_isShowTrack);
        const auto [latitude, longitude] = MapProjection::toCoordinate(live->points()[live->pointCount() - 1]);
        updateOnlineLocation(latitude, longitude, false);
        updateOnlineRouteView();
    }
    if (m_currentModel == 0 || m_currentModel == 1)
        loadGeofence();
}

void OnlineTrackVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    if (m_currentModel == 0) {
        setTitle(Texts::text(m_isShowTrack ? QStringLiteral("online_tracking") : QStringLiteral("online_monitoring")));
        loadCurrentLocation();
        return;
    }
    if (m_currentModel == 1) {
        if (m_isShowTrack)
            setTitle(Texts::text(QStringLiteral("track_play_back")));
        if (!m_trackList)
            didTrackReplay();
        if (!m_deviceInfo)
            loadCurrentLocation();
    }
}

void OnlineTrackVC::viewWillDisappear(bool animated)
{
    Screen::viewWillDisappear(animated);
    m_pollTimer.stop();
    // Nothing that comes back later may draw on a hidden map: no replay start, no poll, trace or fence
    // answer. The next appearance starts from a first fix.
    m_replayStart.stop();
    ServiceRequest::invalidate(this, TrackingRequests::kDeviceList);
    ServiceRequest::invalidate(this, TrackingRequests::kTrace);
    ServiceRequest::invalidate(this, TrackingRequests::kDeviceDetail);
    ++m_fenceGeneration;
    if (m_trackHud)
        m_trackHud->hideAnimated(false);
    m_mapView->setShowsUserLocation(false);
    if (TabBarController *tabs = tabBarController())
        tabs->navigationItem()->setTitleView(nullptr);
    stopReplayTimer();
    removeMarker();
}

void OnlineTrackVC::viewDidDisappear(bool animated)
{
    Screen::viewDidDisappear(animated);
    clearPath();
}

void OnlineTrackVC::didToBackground()
{
    clearPath();
}

// --- marker and lines shared by the modes

void OnlineTrackVC::removeMarker()
{
    if (m_movingObject) {
        if (m_mapView->containsAnnotation(m_movingObject.get()))
            m_mapView->removeAnnotation(m_movingObject.get());
        m_movingObject.reset();
    }
    if (m_trackView) {
        m_trackView->deleteLater();
        m_trackView = nullptr;
    }
}

void OnlineTrackVC::placeMarker(const std::shared_ptr<MapPath> &track, bool showSheet)
{
    removeMarker();
    m_movingObject = std::make_shared<MovingAnnotation>(track);
    m_mapView->addAnnotation(m_movingObject);
    m_trackView = new RouteView(m_mapView->rect());
    m_mapView->addSubview(m_trackView);
    m_trackView->setVisible(showSheet);
}

void OnlineTrackVC::dropOtherLines()
{
    if (m_isNavigation)
        return;
    const std::shared_ptr<MapPolyline> line = m_line.polyline();
    m_mapView->removeOverlaysIf([&line](const MapOverlay &overlay) {
        return overlay.kind() != MapOverlay::Kind::Circle && &overlay != line.get();
    });
}

void OnlineTrackVC::moveMarker(double latitude, double longitude, bool isFirst, double firstSpan,
                               const std::shared_ptr<MapPath> &track)
{
    if (m_movingObject && m_deviceInfo)
        m_movingObject->setDeviceName(ValueKinds::display(m_deviceInfo->DeviceName),
                                      ValueKinds::display(m_deviceInfo->Address));
    const QGeoCoordinate centre(latitude, longitude);
    if (isFirst)
        m_mapView->setRegion(CoordinateRegion::make(centre, firstSpan, firstSpan), true);
    else if (!m_isLockMapview && !m_isNavigation)
        m_mapView->setCenterCoordinate(centre, true);
    if (!m_movingObject || !track || track->pointCount() == 0)
        return;
    m_movingObject->setCurrentLocation(track->points()[track->pointCount() - 1]);
    NotificationCenter::defaultCenter().post(kObjectMoved, m_movingObject.get());
}

void OnlineTrackVC::showSelectDeviceAlert()
{
    const QPointer<OnlineTrackVC> self(this);
    AlertBox::present(Texts::text(QStringLiteral("notice")), Texts::text(QStringLiteral("select_at_least_device")),
                      Texts::text(QStringLiteral("ok")), {}, [self](int) {
                          // The device list is tab 1 of the main interface; elsewhere the alert just closes.
                          if (self && self->isTabOfMainInterface())
                              self->tabBarController()->setSelectedIndex(1);
                      });
}

// --- modes

void OnlineTrackVC::doTapGestureForSegment(double x)
{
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
    if (index < 0 || index > 2)
        return;
    if (index == 2) {
        m_currentModel = 1;
        m_isShowTrack = true;
        didTrackReplay();
    } else {
        // Leaving a replay keeps its trace and timer, but the timer stops: a live map takes no steps.
        m_currentModel = 0;
        m_isShowTrack = index == 1;
        stopReplayTimer();
        if (m_trackView && index == 1)
            m_trackView->show();
    }
    endNavigation();
    m_mapView->removeAllOverlays();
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
    const double factor = tag == kBiggerTag ? 0.5 : 2.0;
    region.span.latitudeDelta *= factor;
    region.span.longitudeDelta *= factor;
    m_mapView->setRegion(region, true);
    checkButtonState(region.span.latitudeDelta);
}

void OnlineTrackVC::didSmaller()
{
}

void OnlineTrackVC::checkButtonState(double latitudeDelta)
{
    m_btnBigger->setEnabled(latitudeDelta > kZoomInLimit);
    m_btnSmaller->setEnabled(latitudeDelta < kZoomOutLimit);
}

void OnlineTrackVC::showOrHiddenSumView()
{
    m_sumView->setVisible(!m_sumView->isVisible());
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
