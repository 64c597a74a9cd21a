#pragma once

#include "AnnotationView.h"
#include "DeviceListRecords.h"
#include "MapItem.h"
#include "MapPath.h"
#include "MapViewDelegate.h"
#include "Popover.h"
#include "RouteView.h"
#include "Screen.h"
#include "TraceReader.h"
#include "TrackLine.h"

#include <QGeoCoordinate>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

class Annotation;
class DatePickerView;
class DeviceCalloutAnnotation;
class LivePoll;
class MapDirections;
class MapView;
class MovingAnnotation;
class NavigationItem;
class QLabel;
class ReplayBar;
class ReplayPlayer;
class ReplayProgressStrip;
class RouteToDevice;
class SegmentedControl;
class TouchObserverRecognizer;
class TrackFence;
class TrackingSummaryPanel;
class WaitingOverlay;
struct RoutePath;

// The map screen that follows the current device (Singleton::lastSerialnumber; it never takes a device
// from its opener): live monitoring (the marker, polled every 10 s), live tracking (the marker and the
// line of its positions) and route replay (a recorded route between two chosen times, played point by
// point). It also shows the driving route from the phone to the device, arms and disarms the device's
// fence and switches the map type.
//
// The screen holds the mode, the views and what is drawn on the map; its parts own their state and timers,
// draw nothing and tell the screen by signals what the map shows: the live poll (LivePoll), the replay's
// playback (ReplayPlayer), the fence (TrackFence: its circles) and the route from the phone to the device
// (RouteToDevice: its line, step markers and instruction label). Sources: this one's (building, lifecycle,
// modes, zoom, panel), OnlineTrackVCLayout.cpp (the views), OnlineTrackVCLive.cpp (marker, line, callout),
// OnlineTrackVCReplay.cpp (time panel, trace, bar) and OnlineTrackVCRoute.cpp (the route on the map).
class OnlineTrackVC : public Screen, public MapViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPopoverDismissMs = 1000;
    static constexpr int kTrackOverlayHideMs = 30000;
    static constexpr double kFirstFixSpan = 0.008;      // degrees of latitude and of longitude
    static constexpr double kReplayFirstSpan = 0.01;
    static constexpr double kNavigationSpan = 0.01;     // the map around the phone at each route request
    static constexpr double kZoomInLimit = 0.0014;      // zoom in only while the span is above this
    static constexpr double kZoomOutLimit = 6.0;        // zoom out only while it is below this
    static constexpr int kBiggerTag = 1;
    static constexpr int kSmallerTag = 0;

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

    // The parts.
    LivePoll &poll() const { return *m_poll; }
    ReplayPlayer &player() const { return *m_player; }
    TrackFence &fence() const { return *m_fence; }
    RouteToDevice &route() const { return *m_route; }

    // What the map shows: the device's marker (live or replayed), the sheet over the map while a marker
    // exists, the callout over the selected marker, and the line of the live or replayed track (none when
    // the map shows none).
    MapView *mapView() const { return m_mapView; }
    const std::shared_ptr<MovingAnnotation> &movingObject() const { return m_movingObject; }
    RouteView *trackView() const { return m_trackView; }
    const std::shared_ptr<DeviceCalloutAnnotation> &calloutAnnotation() const { return m_calloutAnnotation; }
    std::shared_ptr<MapPolyline> trackLine() const { return m_line.polyline(); }
    // The route's step markers on the map, and its first instruction over the map.
    const QList<std::shared_ptr<Annotation>> &stepMarkers() const { return m_stepMarkers; }
    QLabel *navigationLabel() const { return m_navigationLabel; }

    // Views.
    SegmentedControl *segment() const { return m_segment; }
    QPushButton *btnBigger() const { return m_btnBigger; }
    QPushButton *btnSmaller() const { return m_btnSmaller; }
    QPushButton *showButton() const { return m_showButton; }
    TrackingSummaryPanel *sumView() const { return m_sumView; }
    ReplayBar *toolBar() const { return m_toolBar; }
    ReplayProgressStrip *progressBGView() const { return m_progressBGView; }
    Popover *replayPopover() const { return m_replayPopover; }
    DatePickerView *datePickerView() const;
    QPushButton *itemTrackReplay() const { return m_itemTrackReplay; }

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

    // Route from the phone to the device, geofence.
    void doDirect();
    void setMapRegionWithCoordinate(const QGeoCoordinate &coordinate);
    // Asks the map's router for a driving route between the two and draws its first path's line. Nothing
    // in the app calls it.
    void findDirectionsFrom(const MapItem &from, const MapItem &to);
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
    // Building (OnlineTrackVCLayout.cpp).
    void constructNavigationItem();
    void constructZoomButtons();
    void constructSumView();
    void constructReplayBarAndProgressView();
    void layOutMapView();

    // The item the bar shows: the tab bar controller's when the screen is a tab of the main interface.
    bool isTabOfMainInterface() const;
    NavigationItem *barItem();
    bool isCurrentScreen() const;
    void showSelectDeviceAlert();
    void connectParts();
    void connectRoute();

    // Marker and lines (OnlineTrackVCLive.cpp).
    bool isLiveOrUnloaded() const;
    // Takes the marker and the sheet over the map away.
    void removeMarker();
    // A new marker on track, with the sheet over the map (shown or not).
    void placeMarker(const std::shared_ptr<MapPath> &track, bool showSheet);
    // Every overlay but the circles and the track line, unless a route to the device is shown.
    void dropOtherLines();
    void moveMarker(double latitude, double longitude, bool isFirst, double firstSpan,
                    const std::shared_ptr<MapPath> &track);

    // Replay (OnlineTrackVCReplay.cpp).
    void showReplayBanner();

    // The route to the device (OnlineTrackVCRoute.cpp).
    void constructNavigationLabel();
    // The phone's fix on the map; invalid without one.
    QGeoCoordinate phonePosition() const;
    void drawRoutePath(const RoutePath &path);
    void removeStepMarkers();
    void showInstruction(const QString &text);

    int m_currentModel = 0;
    bool m_isShowTrack = false;
    bool m_hasBeginToGetTrack = false;
    bool m_isLockMapview = false;

    // The map and what it shows.
    MapView *m_mapView;
    TrackLine m_line;
    std::shared_ptr<MovingAnnotation> m_movingObject;
    QPointer<RouteView> m_trackView;
    std::shared_ptr<DeviceCalloutAnnotation> m_calloutAnnotation;
    QPointer<AnnotationView> m_selectedAnnotationView;
    QList<std::shared_ptr<Annotation>> m_stepMarkers;
    QLabel *m_navigationLabel = nullptr;
    MapDirections *m_directions = nullptr;

    // The parts.
    LivePoll *m_poll;
    ReplayPlayer *m_player;
    TrackFence *m_fence;
    RouteToDevice *m_route;

    // Views.
    SegmentedControl *m_segment = nullptr;
    QPushButton *m_btnBigger = nullptr;
    QPushButton *m_btnSmaller = nullptr;
    QPushButton *m_showButton = nullptr;
    TrackingSummaryPanel *m_sumView = nullptr;
    TouchObserverRecognizer *m_touchObserver = nullptr;
    ReplayBar *m_toolBar = nullptr;
    ReplayProgressStrip *m_progressBGView = nullptr;

    // The replay's time panel and trace load.
    QPointer<Popover> m_replayPopover;
    QTimer m_popoverDismiss;
    QPointer<QPushButton> m_itemTrackReplay;
    QPointer<WaitingOverlay> m_trackHud;
};
