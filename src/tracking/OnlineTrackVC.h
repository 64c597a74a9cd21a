#pragma once

#include "AnnotationView.h"
#include "DeviceListRecords.h"
#include "DeviceRecords.h"
#include "MapItem.h"
#include "MapPath.h"
#include "MapViewDelegate.h"
#include "PlaceRecords.h"
#include "Popover.h"
#include "RouteView.h"
#include "Screen.h"
#include "TraceEntries.h"
#include "TraceReader.h"
#include "TrackLine.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <optional>

class Annotation;
class DatePickerView;
class PlaceSearchClient;
class DeviceCalloutAnnotation;
class MapDirections;
class MapView;
class MovingAnnotation;
class NavigationItem;
class QLabel;
class ReplayBar;
class ReplayProgressStrip;
class SegmentedControl;
class TouchObserverRecognizer;
class TrackingSummaryPanel;
class WaitingOverlay;
struct Notification;

// The map screen that follows the current device (Singleton::lastSerialnumber; it never takes a device
// from its opener): live monitoring (the marker, polled every 10 s), live tracking (the marker and the
// line of its positions) and route replay (a recorded route between two chosen times, played point by
// point). It also arms and disarms the device's fence and switches the map type.
//
// The operations are spread over four sources by topic: this one (layout, modes, lifecycle, zoom, panel),
// OnlineTrackVCLive.cpp (poll, marker, line, callout), OnlineTrackVCReplay.cpp (time panel, trace,
// replay bar and steps), OnlineTrackVCGeofence.cpp (fence load, arm, disarm) and OnlineTrackVCRoute.cpp
// (the driving route from the phone to the device).
class OnlineTrackVC : public Screen, public MapViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 10000;
    static constexpr int kReplayStartMs = 50;
    static constexpr int kPopoverDismissMs = 1000;
    static constexpr int kTrackOverlayHideMs = 30000;
    static constexpr double kFirstFixSpan = 0.008;      // degrees of latitude and of longitude
    static constexpr double kReplayFirstSpan = 0.01;
    static constexpr double kZoomInLimit = 0.0014;      // zoom in only while the span is above this
    static constexpr double kZoomOutLimit = 6.0;        // zoom out only while it is below this
    static constexpr int kArmRadius = 500;              // metres
    static constexpr int kBiggerTag = 1;
    static constexpr int kSmallerTag = 0;
    static constexpr int kSpeedScale = 100;             // slider value per unit of speed
    static constexpr int kNavigationRepeatMs = 120000;
    static constexpr int kNavigationLabelMs = 5000;
    static constexpr double kNavigationSpan = 0.01;

    // The current device's entry of the session's track store.
    static std::shared_ptr<MapPath> path();
    // Stores the track under the current serial number; none removes the entry.
    static void setPath(std::shared_ptr<MapPath> path);

    explicit OnlineTrackVC(QWidget *parent = nullptr);
    ~OnlineTrackVC() override;

    // Mode: 0 live, 1 replay; with isShowTrack the live line is drawn.
    int CurrentModel() const { return m_currentModel; }
    void setCurrentModel(int model) { m_currentModel = model; }
    bool isShowTrack() const { return m_isShowTrack; }
    void setIsShowTrack(bool show) { m_isShowTrack = show; }
    bool hasBeginToGetTrack() const { return m_hasBeginToGetTrack; }
    void setHasBeginToGetTrack(bool begun) { m_hasBeginToGetTrack = begun; }
    // A route from the phone to the device is shown; fixes then neither re-centre the map nor drop lines.
    bool isNavigation() const { return m_isNavigation; }
    void setIsNavigation(bool navigation) { m_isNavigation = navigation; }
    bool isLockMapview() const { return m_isLockMapview; }

    MapView *mapView() const { return m_mapView; }
    const std::optional<MobileDeviceAndLocation> &deviceInfo() const { return m_deviceInfo; }
    const std::shared_ptr<Device> &deviceDetail() const { return m_deviceDetail; }
    int fetchCount() const { return m_fetchCount; }
    const std::shared_ptr<MovingAnnotation> &movingObject() const { return m_movingObject; }
    RouteView *trackView() const { return m_trackView; }
    const std::shared_ptr<DeviceCalloutAnnotation> &calloutAnnotation() const { return m_calloutAnnotation; }
    // The line of the live or replayed track on the map; none when the map shows none.
    std::shared_ptr<MapPolyline> trackLine() const { return m_line.polyline(); }

    // Replay state.
    const std::optional<TraceEntries> &trackList() const { return m_trackList; }
    const std::shared_ptr<MapPath> &trackPath() const { return m_trackPath; }
    int replayTimeIndex() const { return m_replayTimeIndex; }
    int CurrentReplayMode() const { return m_currentReplayMode; }
    // A step timer exists (running or stopped); it is released only when the replay ends for good.
    bool hasReplayTimer() const { return m_timerHeld; }
    const QTimer &timerReplay() const { return m_timerReplay; }
    const QTimer &pollTimer() const { return m_pollTimer; }
    const QTimer &replayStartTimer() const { return m_replayStart; }
    Popover *replayPopover() const { return m_replayPopover; }
    DatePickerView *datePickerView() const;
    QPushButton *itemTrackReplay() const { return m_itemTrackReplay; }

    // Views.
    SegmentedControl *segment() const { return m_segment; }
    QPushButton *btnBigger() const { return m_btnBigger; }
    QPushButton *btnSmaller() const { return m_btnSmaller; }
    QPushButton *showButton() const { return m_showButton; }
    TrackingSummaryPanel *sumView() const { return m_sumView; }
    ReplayBar *toolBar() const { return m_toolBar; }
    ReplayProgressStrip *progressBGView() const { return m_progressBGView; }
    QLabel *navigationLabel() const { return m_navigationLabel; }

    // The route to the device.
    PlaceSearchClient *search() const { return m_search; }
    const QStringList &stepList() const { return m_stepList; }
    const QTimer &navigationRepeat() const { return m_navigationRepeat; }
    // The pause between two route requests (kNavigationRepeatMs); tests shorten it.
    void setNavigationRepeatInterval(int ms) { m_navigationRepeat.setInterval(ms); }
    const QList<std::shared_ptr<Annotation>> &stepMarkers() const { return m_stepMarkers; }

    // Tests drive the replay's start and steps themselves: the timers keep their state but never fire.
    void setStepsDrivenByCaller(bool driven);

    AnnotationView *viewForAnnotation(MapView *mapView, MapAnnotation *annotation) override;

public Q_SLOTS:
    // Modes, zoom, panel, map type.
    void doTapGestureForSegment(double x);
    void trackTypeChanged();
    void didBigger(int tag);
    void didSmaller();
    void checkButtonState(double latitudeDelta);
    void showOrHiddenSumView();
    void hiddenSumView();
    void changeToSatellite();
    void didToBackground();

    // Live position, marker, line and callout.
    void loadCurrentLocation();
    void setOnlineLocation(const MobileDeviceAndLocation &row);
    void updateOnlineLocation(double latitude, double longitude, bool isFirst);
    void updateOnlineRouteView();
    void clearPath();
    void annotationDetail();
    void didSelectAnnotationView(AnnotationView *view);
    void didDeselectAnnotationView(AnnotationView *view);

    // Replay.
    void didTrackReplay();
    void didGetTrack();
    void loadTrackStr();
    void noticeDismissPopover();
    void changeTrackState(bool replay);
    void replayPlay();
    void replayRefresh();
    void replayStop();
    void didChangeSpeed(int sliderValue);
    void updateTimer();
    void setReplayLocation(double latitude, double longitude);
    void updateReplayLocation(double latitude, double longitude, bool isFirst);
    void updateReplayRouteView();
    // The answer of the trace request, as its bytes; public so a long trace can be measured without a server.
    void applyTraceAnswer(const TraceAnswer &answer);

    // Route from the phone to the device.
    void doDirect();
    void mapSearchNavigation();
    void hiddenNavigationLabel();
    void setMapRegionWithCoordinate(const QGeoCoordinate &coordinate);
    void applyNavigationRoute(const PlaceSearchRequest &request, const Route &route);
    // Asks the map's router for a driving route between the two and draws its first path's line. Nothing
    // in the app calls it.
    void findDirectionsFrom(const MapItem &from, const MapItem &to);

    // Geofence.
    void loadGeofence();
    void doShefang();
    void doChefang();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Layout and building (OnlineTrackVC.cpp).
    void constructNavigationItem();
    void constructZoomButtons();
    void constructSumView();
    void constructReplayBarAndProgressView();
    void layOutMapView();
    // The item the bar shows: the tab bar controller's when the screen is a tab of the main interface.
    bool isTabOfMainInterface() const;
    NavigationItem *barItem();
    void showSelectDeviceAlert();
    // Takes the marker and the sheet over the map away.
    void removeMarker();
    // A new marker on track, with the sheet over the map (shown or not).
    void placeMarker(const std::shared_ptr<MapPath> &track, bool showSheet);
    // Every overlay but the circles and the track line, unless a route to the device is shown.
    void dropOtherLines();
    void moveMarker(double latitude, double longitude, bool isFirst, double firstSpan,
                    const std::shared_ptr<MapPath> &track);

    // Live (OnlineTrackVCLive.cpp).
    bool isCurrentScreen() const;
    bool isLiveOrUnloaded() const { return m_currentModel == 0 || !m_trackList; }
    void pollAnswered(const std::optional<MobileDeviceAndLocation> &row, bool failed);

    // Replay (OnlineTrackVCReplay.cpp).
    void startReplayTimer();
    void stopReplayTimer();
    void releaseReplayTimer();
    void showReplayBanner();
    void setPlayIcon(bool playing);

    // Route (OnlineTrackVCRoute.cpp).
    void constructNavigation();
    // Routing off: no repeat, and the step markers of the last answer go.
    void endNavigation();

    // Geofence (OnlineTrackVCGeofence.cpp).
    void addFenceCircle(double latitude, double longitude, double radius);

    // State.
    std::optional<MobileDeviceAndLocation> m_deviceInfo;
    std::shared_ptr<Device> m_deviceDetail;
    std::shared_ptr<DeviceCalloutAnnotation> m_calloutAnnotation;
    QPointer<AnnotationView> m_selectedAnnotationView;
    std::shared_ptr<MovingAnnotation> m_movingObject;
    QPointer<RouteView> m_trackView;
    int m_fetchCount = 0;
    bool m_isLockMapview = false;
    bool m_isNavigation = false;
    bool m_isShowTrack = false;
    bool m_hasBeginToGetTrack = false;
    int m_currentModel = 0;
    quint64 m_fenceGeneration = 0;

    std::optional<TraceEntries> m_trackList;
    std::shared_ptr<MapPath> m_trackPath;
    int m_replayTimeIndex = 0;
    int m_currentReplayMode = 0;
    bool m_timerHeld = false;
    QTimer m_timerReplay;
    QTimer m_pollTimer;
    QTimer m_replayStart;
    QTimer m_popoverDismiss;
    QTimer m_navigationRepeat;
    QTimer m_navigationLabelHide;
    PlaceSearchClient *m_search = nullptr;
    MapDirections *m_directions = nullptr;
    QStringList m_stepList;
    QList<std::shared_ptr<Annotation>> m_stepMarkers;

    // Views.
    MapView *m_mapView = nullptr;
    TrackLine m_line{nullptr};
    SegmentedControl *m_segment = nullptr;
    QPushButton *m_btnBigger = nullptr;
    QPushButton *m_btnSmaller = nullptr;
    QPushButton *m_showButton = nullptr;
    TrackingSummaryPanel *m_sumView = nullptr;
    QLabel *m_navigationLabel = nullptr;
    TouchObserverRecognizer *m_touchObserver = nullptr;
    ReplayBar *m_toolBar = nullptr;
    ReplayProgressStrip *m_progressBGView = nullptr;
    QPointer<Popover> m_replayPopover;
    QPointer<QPushButton> m_itemTrackReplay;
    QPointer<WaitingOverlay> m_trackHud;
};
