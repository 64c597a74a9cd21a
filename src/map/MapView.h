#pragma once

#include "MapCamera.h"
#include "MapOverlay.h"
#include "MapRegion.h"
#include "TileSource.h"

#include <QGeoCoordinate>
#include <QGraphicsView>
#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>
#include <memory>

class AnnotationView;
class CalloutBubble;
class LocationService;
class MapAnnotation;
class MapViewDelegate;
class QLabel;
class QVariantAnimation;
class TileLayer;
class TouchObserverRecognizer;
class UserLocationView;

// The map: raster tiles (or a plain grid) under circle and line overlays, annotation views, the user's
// location dot and callouts, on a Web-Mercator world of 2^28 map points. The view never scrolls: its
// transform carries the camera (scroll bars are ints and overflow at high zooms), and the zoom stays
// within [MapCamera::kMinZoom, MapCamera::kMaxZoom]. Drags pan, the wheel, pinches and double clicks
// zoom; a click that did not drag is a tap: it selects the annotation view under it, or deselects and
// reports mapTapped.
class MapView : public QGraphicsView
{
    Q_OBJECT
public:
    using MapPoint = MapProjection::MapPoint;

    enum class MapType { Standard, Satellite, Hybrid };
    Q_ENUM(MapType)

    static constexpr int kRegionAnimationMs = 300;
    static constexpr int kReusePoolSize = 32;

    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    void setDelegate(MapViewDelegate *delegate) { m_delegate = delegate; }
    MapViewDelegate *delegate() const { return m_delegate; }

    // Where the map looks.
    const MapCamera &camera() const { return m_camera; }
    CoordinateRegion region() const { return m_camera.region(); }
    // Shows the whole region, widened to the view's proportions.
    void setRegion(const CoordinateRegion &region, bool animated);
    CoordinateRegion regionThatFits(const CoordinateRegion &region) const;
    QGeoCoordinate centerCoordinate() const;
    void setCenterCoordinate(const QGeoCoordinate &center, bool animated);
    double zoomLevel() const { return m_camera.zoom(); }
    void setZoomLevel(double zoom, bool animated);
    QRectF visibleMapRect() const { return m_camera.visibleMapRect(); }
    void setCamera(const MapCamera &camera, bool animated);
    void panBy(const QPointF &pixels);
    void zoomBy(double levels, const QPointF &anchor);
    bool isAnimatingRegion() const;

    // Map view coordinates (the viewport's pixels) <-> coordinates and map points.
    QPointF convertCoordinate(const QGeoCoordinate &coordinate) const;
    QGeoCoordinate convertPoint(const QPointF &point) const;
    QPointF pointForMapPoint(MapPoint point) const { return m_camera.toView(point); }
    MapPoint mapPointForPoint(const QPointF &point) const { return m_camera.toMap(point); }

    // Standard tiles come from the runtime configuration's tileUrl, satellite and hybrid from its
    // satelliteTileUrl; a type without an address shows the grid.
    MapType mapType() const { return m_mapType; }
    void setMapType(MapType type);
    void setTileSource(MapType type, const TileSource &source);
    TileSource tileSource(MapType type) const;
    TileLayer *tileLayer() const { return m_tiles; }
    QLabel *attributionLabel() const { return m_attribution; }

    // Overlays, drawn in the order they were added.
    void addOverlay(std::shared_ptr<MapOverlay> overlay);
    void removeOverlay(const MapOverlay *overlay);
    void removeOverlays(MapOverlay::Kind kind);
    // Every overlay of the kind but the last one of that kind.
    void removeOverlaysExceptLast(MapOverlay::Kind kind);
    // Every overlay that passes the test; with sparingLast, the map's last overlay stays whatever it is.
    void removeOverlaysIf(const std::function<bool(const MapOverlay &)> &test, bool sparingLast = false);
    void removeAllOverlays();
    QList<std::shared_ptr<MapOverlay>> overlays() const;
    bool containsOverlay(const MapOverlay *overlay) const;
    // An overlay on the map grew (a line appended to): repaints the map rectangle that changed, in map
    // points (with room for the stroke), or the whole overlay without one.
    void overlayDidGrow(const MapOverlay *overlay, const std::optional<QRectF> &changedMapRect = std::nullopt);

    // Annotations, each with its view (the delegate's, or the standard pin).
    void addAnnotation(std::shared_ptr<MapAnnotation> annotation);
    void addAnnotations(const QList<std::shared_ptr<MapAnnotation>> &annotations);
    void removeAnnotation(const MapAnnotation *annotation);
    void removeAnnotationsIf(const std::function<bool(const MapAnnotation &)> &test);
    // The user's location is not an annotation and stays.
    void removeAllAnnotations();
    QList<std::shared_ptr<MapAnnotation>> annotations() const { return m_annotations; }
    bool containsAnnotation(const MapAnnotation *annotation) const;
    AnnotationView *viewForAnnotation(const MapAnnotation *annotation) const { return m_views.value(annotation); }
    // A view the map set aside when its annotation was removed; the caller gives it a new annotation.
    AnnotationView *dequeueReusableAnnotationView(const QString &identifier);

    QList<MapAnnotation *> selectedAnnotations() const;
    void selectAnnotation(const MapAnnotation *annotation, bool animated);
    void deselectAnnotation(const MapAnnotation *annotation, bool animated);
    // The standard callout of the selected view, when it shows one.
    CalloutBubble *calloutBubble() const { return m_callout; }

    // The phone's position as a blue dot, kept apart from the annotations.
    void setShowsUserLocation(bool shows);
    bool showsUserLocation() const { return m_showsUserLocation; }
    // (0, 0) before the first fix, as the platform map reports it.
    QGeoCoordinate userLocationCoordinate() const { return m_userLocation; }
    bool isUserLocationVisible() const;
    // The service the dot follows; one made from LocationService's factory when none is set.
    void setLocationService(LocationService *service);
    LocationService *locationService() const;

    // A widget over the map (buttons, labels, the route view); it keeps the geometry it is given.
    void addSubview(QWidget *widget);
    // Watches presses and releases on the map without taking them.
    void addTouchObserver(TouchObserverRecognizer *observer);

Q_SIGNALS:
    void regionDidChange(bool animated);
    void didSelectAnnotationView(AnnotationView *view);
    void didDeselectAnnotationView(AnnotationView *view);
    void calloutAccessoryControlTapped(AnnotationView *view);
    void mapTapped(const QGeoCoordinate &coordinate, const QPointF &point);
    void didUpdateUserLocation(const QGeoCoordinate &coordinate);
    void didFailToLocateUser(const QString &reason);
    void mapTypeChanged(MapView::MapType type);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct OverlayEntry
    {
        std::shared_ptr<MapOverlay> overlay;
        QGraphicsItem *item = nullptr;
    };

    void applyCamera();
    void stopRegionAnimation();
    void finishGesture();
    void updateTileSource();
    void placeAttribution();
    void removeOverlayAt(qsizetype index);
    AnnotationView *makeView(MapAnnotation *annotation);
    void placeView(AnnotationView *view, const MapAnnotation *annotation);
    void retireView(AnnotationView *view);
    void handleTap(const QPointF &point);
    void showCallout(AnnotationView *view);
    void hideCallout();
    void userLocationUpdated(const QGeoCoordinate &coordinate);
    void notifyVisibility(bool visible);
    static bool isOnWidgetItem(QGraphicsItem *item);

    QGraphicsScene *m_scene;
    MapCamera m_camera;
    MapViewDelegate *m_delegate = nullptr;
    TileLayer *m_tiles;
    QLabel *m_attribution;
    MapType m_mapType = MapType::Standard;
    QHash<int, TileSource> m_sources;
    QVariantAnimation *m_regionAnimation = nullptr;
    MapCamera m_animationFrom;
    MapCamera m_animationTo;

    QList<OverlayEntry> m_overlays;
    QList<std::shared_ptr<MapAnnotation>> m_annotations;
    QHash<const MapAnnotation *, AnnotationView *> m_views;
    QHash<QString, QList<AnnotationView *>> m_reusePool;
    QList<AnnotationView *> m_handedOut;
    QPointer<AnnotationView> m_selected;
    CalloutBubble *m_callout = nullptr;

    bool m_showsUserLocation = false;
    QGeoCoordinate m_userLocation{0.0, 0.0};
    bool m_hasUserLocation = false;
    UserLocationView *m_userLocationView;
    QPointer<LocationService> m_location;

    // The press under way: a tap until it moves further than the drag distance.
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_forwarding = false;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
};
