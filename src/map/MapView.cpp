/*
 * Runs an interactive map on a QGraphicsScene whose coordinates are projected map points. A
 * MapCamera holds the centre, zoom and viewport size, and every camera change (setters, pans,
 * zooms, animation frames, resizes) ends in applyCamera, which pushes it into the view transform;
 * changes made through setCamera, panBy and zoomBy also emit regionDidChange. Tiles are painted
 * under everything in drawBackground through TileLayer, overlays become scene items kept beside
 * their shared models, and annotations get AnnotationView items from the delegate, a
 * per-identifier reuse pool or a new pin. At most one view is selected at a time, with an optional
 * CalloutBubble above it. Mouse, wheel and pinch input becomes pans, zooms and taps here, unless
 * the press lands on a widget item, which then gets the events itself.
 */
#include "MapView.h"

#include "AnnotationView.h"
#include "AppConfig.h"
#include "CalloutBubble.h"
#include "LocationService.h"
#include "MapAnnotation.h"
#include "MapLogging.h"
#include "MapViewDelegate.h"
#include "OverlayItems.h"
#include "PinAnnotationView.h"
#include "Screen.h"
#include "TileLayer.h"
#include "TouchObserverRecognizer.h"
#include "UserLocationView.h"

#include <QApplication>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Stacking order from overlays up to the callout. The selected value also acts as a marker: only
// views left at kAnnotationZ are raised on selection and only views at kSelectedZ are lowered
// again, so a z value a delegate set itself is never touched.
constexpr double kOverlayZ = 0.0;
constexpr double kUserLocationZ = 50.0;
constexpr double kAnnotationZ = 100.0;
constexpr double kSelectedZ = 150.0;
constexpr double kCalloutZ = 200.0;
// One wheel notch (an angle delta of 120) zooms half a level, so a delta of 240 zooms one whole
// level.
constexpr double kWheelLevelsPerStep = 0.5;

// Annotations whose projection is NaN or infinite are hidden rather than placed.
bool isFinite(MapProjection::MapPoint point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace

MapView::MapView(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_tiles(new TileLayer(this))
    , m_attribution(new QLabel(viewport()))
    , m_userLocationView(new UserLocationView)
{
    // Items move often (sliding markers, callouts); a thousand of them are cheaper unindexed.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // The scene spans the whole projected world square, from 0 to worldSize on both axes.
    m_scene->setSceneRect(0, 0, MapProjection::worldSize, MapProjection::worldSize);
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no anchors, Qt does not shift the view when the transform or size changes; applyCamera
    // alone decides what is shown.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setAlignment(Qt::AlignCenter);
    setDragMode(QGraphicsView::NoDrag);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Pinch gestures are then delivered to viewportEvent.
    viewport()->grabGesture(Qt::PinchGesture);

    m_userLocationView->setZValue(kUserLocationZ);
    m_userLocationView->setVisible(false);
    m_scene->addItem(m_userLocationView);

    m_attribution->setObjectName(QStringLiteral("mapAttribution"));
    m_attribution->setTextFormat(Qt::PlainText);
    m_attribution->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_attribution->setStyleSheet(QStringLiteral("QLabel { color: #404040; background: rgba(255, 255, 255, 170);"
                                                " font-size: 9px; padding: 1px 3px; }"));

    const RuntimeConfig &config = AppConfig::runtime();
    // Standard, satellite and hybrid sources start with zoom range 0 to 19; hybrid reuses the
    // satellite URL.
    m_sources.insert(int(MapType::Standard), TileSource{config.tileUrl, {}, 0, 19});
    m_sources.insert(int(MapType::Satellite), TileSource{config.satelliteTileUrl, {}, 0, 19});
    m_sources.insert(int(MapType::Hybrid), TileSource{config.satelliteTileUrl, {}, 0, 19});
    updateTileSource();
    // Each tile arrival repaints the viewport.
    connect(m_tiles, &TileLayer::tilesChanged, viewport(), qOverload<>(&QWidget::update));

    // The transform is valid before the first show, so conversions work at once.
    applyCamera();
}

MapView::~MapView()
{
    // Stopped first so no animation handler runs on a view being torn down.
    stopRegionAnimation();
    // Pooled and handed-out views are not in the scene, so the scene would not delete them.
    for (const QList<AnnotationView *> &pool : std::as_const(m_reusePool))
        qDeleteAll(pool);
    qDeleteAll(m_handedOut);
    // A service passed in from outside belongs to its owner and keeps running.
    if (m_location && m_location->parent() == this)
        m_location->stopUpdatingLocation();
}

// --- camera

void MapView::applyCamera()
{
    const QSize size = maximumViewportSize();
    if (viewport()->size() != size)
        viewport()->resize(size);   // a hidden view lays its viewport out only when shown
    m_camera.setViewportSize(size);
    // The camera lives in the transform; the view's scene rectangle is a speck at the centre, so the
    // view never scrolls and its integer scroll bars never come into play.
    const MapPoint centre = m_camera.center();
    // A quarter pixel in map units on each side: at scale 2 the speck is 0.125 map units wide on
    // each side of the centre, half a pixel in total.
    const double speck = 0.25 / m_camera.scale();
    setSceneRect(QRectF(centre.x - speck, centre.y - speck, 2 * speck, 2 * speck));
    setTransform(m_camera.transform());
    viewport()->update();
}

void MapView::setRegion(const CoordinateRegion &region, bool animated)
{
    // Fitted to the size the view has now, even before it was first laid out.
    MapCamera camera = m_camera;
    // Working on a copy leaves m_camera as it is until setCamera decides how to change it.
    camera.setViewportSize(maximumViewportSize());
    setCamera(camera.fitted(region), animated);
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion &region) const
{
    MapCamera camera = m_camera;
    // Only computes the fit; the view's camera stays as it is.
    camera.setViewportSize(maximumViewportSize());
    return camera.fitted(region).region();
}

QGeoCoordinate MapView::centerCoordinate() const
{
    const auto [latitude, longitude] = MapProjection::toCoordinate(m_camera.center());
    return QGeoCoordinate(latitude, longitude);
}

void MapView::setCenterCoordinate(const QGeoCoordinate &center, bool animated)
{
    MapCamera camera = m_camera;
    camera.setCenter(MapProjection::fromCoordinate(center.latitude(), center.longitude()));
    setCamera(camera, animated);
}

void MapView::setZoomLevel(double zoom, bool animated)
{
    MapCamera camera = m_camera;
    camera.setZoom(zoom);
    setCamera(camera, animated);
}

void MapView::setCamera(const MapCamera &camera, bool animated)
{
    stopRegionAnimation();
    // Rebuilt for this view's size, so a camera made for another size still fits here.
    MapCamera target(camera.center(), camera.zoom(), maximumViewportSize());
    if (!animated || !Screen::animationsEnabled()) {
        m_camera = target;
        applyCamera();
        // A change without animation reports false at once; an animated one reports true only when
        // it ends.
        Q_EMIT regionDidChange(false);
        return;
    }
    // Each frame interpolates centre and zoom linearly in the eased value t: going from zoom 10 to
    // 14, t = 0.5 gives zoom 12.
    m_animationFrom = m_camera;
    m_animationTo = target;
    m_regionAnimation = new QVariantAnimation(this);
    m_regionAnimation->setDuration(kRegionAnimationMs);
    m_regionAnimation->setStartValue(0.0);
    m_regionAnimation->setEndValue(1.0);
    m_regionAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_regionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        const MapPoint from = m_animationFrom.center();
        const MapPoint to = m_animationTo.center();
        m_camera.setCenter({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        m_camera.setZoom(m_animationFrom.zoom() + (m_animationTo.zoom() - m_animationFrom.zoom()) * t);
        applyCamera();
    });
    connect(m_regionAnimation, &QVariantAnimation::finished, this, [this] {
        // The end values are set exactly rather than taken from the last frame.
        m_camera.setCenter(m_animationTo.center());
        m_camera.setZoom(m_animationTo.zoom());
        applyCamera();
        // Deleted later because this runs inside the animation's own signal.
        m_regionAnimation->deleteLater();
        m_regionAnimation = nullptr;
        Q_EMIT regionDidChange(true);
    });
    m_regionAnimation->start();
}

void MapView::stopRegionAnimation()
{
    if (!m_regionAnimation)
        return;
    QVariantAnimation *animation = m_regionAnimation;
    // Cleared before stopping, so isAnimatingRegion is already false and no handler of the old
    // animation runs again once it is disconnected.
    m_regionAnimation = nullptr;
    animation->disconnect(this);
    animation->stop();
    // Deleted later since this may be called from within one of the animation's signals.
    animation->deleteLater();
}

bool MapView::isAnimatingRegion() const
{
    return m_regionAnimation != nullptr;
}

void MapView::panBy(const QPointF &pixels)
{
    stopRegionAnimation();
    // The pixel offset moves the camera's centre; any running animation has been cancelled first
    // so it cannot overwrite the pan.
    m_camera.panBy(pixels);
    applyCamera();
    Q_EMIT regionDidChange(false);
}

void MapView::zoomBy(double levels, const QPointF &anchor)
{
    // Rejects infinite or NaN steps, such as log2 of a zero scale factor.
    if (!std::isfinite(levels))
        return;
    stopRegionAnimation();
    m_camera.zoomBy(levels, anchor);
    applyCamera();
    Q_EMIT regionDidChange(false);
}

QPointF MapView::convertCoordinate(const QGeoCoordinate &coordinate) const
{
    // The result is in view pixels, through the camera's current transform.
    return m_camera.toView(MapProjection::fromCoordinate(coordinate.latitude(), coordinate.longitude()));
}

QGeoCoordinate MapView::convertPoint(const QPointF &point) const
{
    const auto [latitude, longitude] = MapProjection::toCoordinate(m_camera.toMap(point));
    return QGeoCoordinate(latitude, longitude);
}

// --- tiles

void MapView::setMapType(MapType type)
{
    // Choosing the current type again is a no-op and emits nothing.
    if (type == m_mapType)
        return;
    m_mapType = type;
    updateTileSource();
    Q_EMIT mapTypeChanged(type);
}

void MapView::setTileSource(MapType type, const TileSource &source)
{
    // A source for another type is only stored, to be used when that type is chosen.
    m_sources.insert(int(type), source);
    if (type == m_mapType)
        updateTileSource();
}

TileSource MapView::tileSource(MapType type) const
{
    return m_sources.value(int(type));
}

void MapView::updateTileSource()
{
    // A type with no stored source yields a default TileSource; the attribution is then hidden
    // when it is not valid.
    const TileSource source = m_sources.value(int(m_mapType));
    m_tiles->setGridStyle(m_mapType == MapType::Standard ? TileLayer::GridStyle::Standard
                                                         : TileLayer::GridStyle::Satellite);
    m_tiles->setSource(source);
    m_attribution->setText(source.isValid() ? source.attributionText() : QString());
    m_attribution->setVisible(source.isValid());
    placeAttribution();
    viewport()->update();
}

void MapView::placeAttribution()
{
    m_attribution->adjustSize();
    const QSize size = m_attribution->size();
    const QSize area = maximumViewportSize();
    // Keeps the label 2 pixels in from the bottom-right corner of the viewport.
    m_attribution->move(area.width() - size.width() - 2, area.height() - size.height() - 2);
}

void MapView::drawBackground(QPainter *painter, const QRectF &rect)
{
    // Tiles are drawn in whole view pixels; the painter maps the scene, so map the view instead.
    const QTransform sceneToView = m_camera.transform();
    // The painter's world transform maps scene to device; composing it with the inverse camera
    // transform gives view pixels to device.
    QTransform viewToDevice = sceneToView.inverted() * painter->worldTransform();
    // When that is identity within rounding, it is made exactly identity so tiles land on whole
    // pixels without resampling.
    if (std::abs(viewToDevice.m11() - 1.0) < 1e-9 && std::abs(viewToDevice.m22() - 1.0) < 1e-9
        && std::abs(viewToDevice.dx()) < 1e-6 && std::abs(viewToDevice.dy()) < 1e-6)
        viewToDevice = QTransform();
    painter->save();
    painter->setWorldTransform(viewToDevice);
    // The exposed scene rectangle is converted to view pixels for the tile layer.
    m_tiles->paint(*painter, m_camera, sceneToView.mapRect(rect));
    painter->restore();
}

// --- overlays

void MapView::addOverlay(std::shared_ptr<MapOverlay> overlay)
{
    // A null overlay is ignored; every kind other than Circle gets a PolylineOverlayItem.
    if (!overlay)
        return;
    QGraphicsItem *item = nullptr;
    if (overlay->kind() == MapOverlay::Kind::Circle)
        item = new CircleOverlayItem(std::static_pointer_cast<MapCircle>(overlay));
    else
        item = new PolylineOverlayItem(std::static_pointer_cast<MapPolyline>(overlay));
    item->setZValue(kOverlayZ);
    m_scene->addItem(item);
    // The entry holds the shared model, so it lives at least as long as its item.
    m_overlays.append({std::move(overlay), item});
}

void MapView::removeOverlayAt(qsizetype index)
{
    // Deleting the item also removes it from the scene.
    delete m_overlays.at(index).item;
    m_overlays.removeAt(index);
}

void MapView::removeOverlay(const MapOverlay *overlay)
{
    for (qsizetype i = 0; i < m_overlays.size(); ++i) {
        if (m_overlays.at(i).overlay.get() == overlay) {
            removeOverlayAt(i);
            return;
        }
    }
}

void MapView::removeOverlays(MapOverlay::Kind kind)
{
    removeOverlaysIf([kind](const MapOverlay &overlay) { return overlay.kind() == kind; });
}

void MapView::removeOverlaysExceptLast(MapOverlay::Kind kind)
{
    // Index of the last overlay of this kind; stays -1 when there is none, so nothing is removed
    // below.
    qsizetype last = -1;
    for (qsizetype i = 0; i < m_overlays.size(); ++i) {
        if (m_overlays.at(i).overlay->kind() == kind)
            last = i;
    }
    // Walking down from just before it keeps the indexes still to visit valid while entries are
    // removed.
    for (qsizetype i = last - 1; i >= 0; --i) {
        if (m_overlays.at(i).overlay->kind() == kind)
            removeOverlayAt(i);
    }
}

void MapView::removeOverlaysIf(const std::function<bool(const MapOverlay &)> &test, bool sparingLast)
{
    // The spared entry is the last one in the whole list, whatever its kind; walking backwards
    // keeps indexes valid during removal.
    const qsizetype spared = sparingLast ? m_overlays.size() - 1 : -1;
    for (qsizetype i = m_overlays.size() - 1; i >= 0; --i) {
        if (i != spared && test(*m_overlays.at(i).overlay))
            removeOverlayAt(i);
    }
}

void MapView::removeAllOverlays()
{
    for (const OverlayEntry &entry : std::as_const(m_overlays))
        delete entry.item;
    m_overlays.clear();
}

bool MapView::containsOverlay(const MapOverlay *overlay) const
{
    return std::any_of(m_overlays.cbegin(), m_overlays.cend(),
                       [overlay](const OverlayEntry &entry) { return entry.overlay.get() == overlay; });
}

void MapView::overlayDidGrow(const MapOverlay *overlay, const std::optional<QRectF> &changedMapRect)
{
    for (const OverlayEntry &entry : std::as_const(m_overlays)) {
        if (entry.overlay.get() != overlay)
            continue;
        auto *item = static_cast<OverlayItem *>(entry.item);
        // Tells the item its model changed before any repaint is asked for.
        item->overlayGrew();
        if (!changedMapRect) {
            // With no changed rectangle the whole item is repainted.
            item->update();
            return;
        }
        // Half the stroke and a pixel for antialiasing, in map points at the present zoom.
        const double room = (overlay->style().lineWidth / 2.0 + 2.0) / m_camera.scale();
        item->update(changedMapRect->adjusted(-room, -room, room, room));
        return;
    }
}

QList<std::shared_ptr<MapOverlay>> MapView::overlays() const
{
    QList<std::shared_ptr<MapOverlay>> list;
    list.reserve(m_overlays.size());
    for (const OverlayEntry &entry : m_overlays)
        list.append(entry.overlay);
    return list;
}

// --- annotations

void MapView::addAnnotation(std::shared_ptr<MapAnnotation> annotation)
{
    // Membership is checked through m_views, so adding the same annotation twice does nothing.
    if (!annotation || containsAnnotation(annotation.get()))
        return;
    // The raw pointer is taken before the shared pointer is moved into the list.
    MapAnnotation *raw = annotation.get();
    m_annotations.append(std::move(annotation));
    AnnotationView *view = makeView(raw);
    m_views.insert(raw, view);
    placeView(view, raw);
    m_scene->addItem(view);
    // The new view learns whether the map is shown right now.
    view->mapVisibilityChanged(isVisible());

    // Connections use this view as context, so removeAnnotation can drop them all with one
    // disconnect.
    connect(raw, &MapAnnotation::coordinateChanged, this, [this, raw] {
        AnnotationView *moved = m_views.value(raw);
        // A view may ignore coordinate changes and place itself.
        if (moved && moved->followsCoordinateChanges())
            placeView(moved, raw);
    });
    connect(raw, &MapAnnotation::textsChanged, this, [this, raw] {
        if (m_callout && m_callout->annotationView() == m_views.value(raw))
            m_callout->refresh();
    });
}

void MapView::addAnnotations(const QList<std::shared_ptr<MapAnnotation>> &annotations)
{
    for (const std::shared_ptr<MapAnnotation> &annotation : annotations)
        addAnnotation(annotation);
}

AnnotationView *MapView::makeView(MapAnnotation *annotation)
{
    // The delegate is asked first; only without a view from it is a pooled pin reused or a new one
    // made.
    AnnotationView *view = m_delegate ? m_delegate->viewForAnnotation(this, annotation) : nullptr;
    if (!view) {
        view = dequeueReusableAnnotationView(QString::fromLatin1(PinAnnotationView::kReuseIdentifier));
        if (!view)
            view = new PinAnnotationView(annotation);
    }
    // The chosen view may itself have come from the pool, so it is taken off the handed-out list
    // before the rest are deleted.
    m_handedOut.removeOne(view);
    // Views dequeued but not used are not coming back.
    qDeleteAll(m_handedOut);
    m_handedOut.clear();
    view->setAnnotation(annotation);
    // A z of 0 counts as unset and gets the annotation layer.
    if (view->zValue() == 0.0)
        view->setZValue(kAnnotationZ);
    return view;
}

void MapView::placeView(AnnotationView *view, const MapAnnotation *annotation)
{
    const MapPoint point = annotation->mapPoint();
    // Hidden for a non-finite point and placed only when finite.
    view->setVisible(isFinite(point));
    if (isFinite(point))
        view->setPos(point.x, point.y);
}

void MapView::removeAnnotation(const MapAnnotation *annotation)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_annotations.size(); ++i) {
        if (m_annotations.at(i).get() == annotation) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    // Hold the annotation until its view has let go of it.
    const std::shared_ptr<MapAnnotation> held = m_annotations.takeAt(index);
    // Drops the coordinate and text connections made in addAnnotation.
    disconnect(held.get(), nullptr, this, nullptr);
    AnnotationView *view = m_views.take(annotation);
    // A selected view is deselected without animation and the deselect signal emitted before it is
    // retired.
    if (view && view == m_selected) {
        hideCallout();
        m_selected = nullptr;
        view->setAnnotationSelected(false, false);
        Q_EMIT didDeselectAnnotationView(view);
    }
    if (view)
        retireView(view);
}

void MapView::removeAnnotationsIf(const std::function<bool(const MapAnnotation &)> &test)
{
    // Works on a copy, since removeAnnotation changes m_annotations during the loop.
    const QList<std::shared_ptr<MapAnnotation>> all = m_annotations;
    for (const std::shared_ptr<MapAnnotation> &annotation : all) {
        if (test(*annotation))
            removeAnnotation(annotation.get());
    }
}

void MapView::removeAllAnnotations()
{
    removeAnnotationsIf([](const MapAnnotation &) { return true; });
}

bool MapView::containsAnnotation(const MapAnnotation *annotation) const
{
    return m_views.contains(annotation);
}

void MapView::retireView(AnnotationView *view)
{
    m_scene->removeItem(view);
    view->setAnnotation(nullptr);
    view->mapVisibilityChanged(false);
    // Looking up the pool creates an empty one for this identifier if there was none.
    QList<AnnotationView *> &pool = m_reusePool[view->reuseIdentifier()];
    // Only views with a non-empty identifier are kept, and only while their pool is below
    // kReusePoolSize.
    if (!view->reuseIdentifier().isEmpty() && pool.size() < kReusePoolSize) {
        // Resets the raised z so a reused view does not come back on top.
        if (view->zValue() == kSelectedZ)
            view->setZValue(kAnnotationZ);
        pool.append(view);
    } else {
        // Later: the view may be the sender of the signal that removed its annotation.
        view->deleteLater();
    }
}

AnnotationView *MapView::dequeueReusableAnnotationView(const QString &identifier)
{
    // A view handed out here stays in m_handedOut until makeView either uses it or deletes it.
    QList<AnnotationView *> &pool = m_reusePool[identifier];
    if (pool.isEmpty())
        return nullptr;
    AnnotationView *view = pool.takeLast();
    m_handedOut.append(view);
    return view;
}

// --- selection and callouts

QList<MapAnnotation *> MapView::selectedAnnotations() const
{
    if (m_selected && m_selected->annotation())
        return {m_selected->annotation()};
    return {};
}

void MapView::selectAnnotation(const MapAnnotation *annotation, bool animated)
{
    AnnotationView *view = m_views.value(annotation);
    // Unknown, disabled or already selected annotations change nothing.
    if (!view || !view->isAnnotationEnabled() || view == m_selected)
        return;
    // The previous selection is cleared first, so at most one view is selected.
    if (m_selected)
        deselectAnnotation(m_selected->annotation(), animated);
    m_selected = view;
    view->setAnnotationSelected(true, animated);
    if (view->zValue() == kAnnotationZ)
        view->setZValue(kSelectedZ);
    // The annotation is known to be non-null here, because a view was found for it.
    if (view->canShowCallout() && !annotation->title().isEmpty())
        showCallout(view);
    Q_EMIT didSelectAnnotationView(view);
}

void MapView::deselectAnnotation(const MapAnnotation *annotation, bool animated)
{
    AnnotationView *view = m_selected;
    // Acts only when the given annotation belongs to the selected view.
    if (!view || view->annotation() != annotation)
        return;
    hideCallout();
    m_selected = nullptr;
    view->setAnnotationSelected(false, animated);
    if (view->zValue() == kSelectedZ)
        view->setZValue(kAnnotationZ);
    Q_EMIT didDeselectAnnotationView(view);
}

void MapView::showCallout(AnnotationView *view)
{
    // Any earlier callout is deleted first, so there is at most one.
    hideCallout();
    m_callout = new CalloutBubble(view);
    m_callout->setZValue(kCalloutZ);
    m_scene->addItem(m_callout);
    // A marker that slides to its moves takes its callout along.
    connect(view, &QGraphicsObject::xChanged, m_callout, &CalloutBubble::refresh);
    // These connections end when the callout is deleted, as it is their receiver.
    connect(view, &QGraphicsObject::yChanged, m_callout, &CalloutBubble::refresh);
}

void MapView::hideCallout()
{
    delete m_callout;
    m_callout = nullptr;
}

// --- user location

void MapView::setShowsUserLocation(bool shows)
{
    m_showsUserLocation = shows;
    if (shows) {
        // A service is made on first need, parented to this view, with no distance filter and best
        // accuracy.
        if (!m_location) {
            auto *service = new LocationService(this);
            service->setDistanceFilter(LocationService::kDistanceFilterNone);
            service->setBestAccuracy();
            setLocationService(service);
        }
        m_location->startUpdatingLocation();
    } else if (m_location) {
        m_location->stopUpdatingLocation();
    }
    // The dot appears only once a fix has arrived.
    m_userLocationView->setVisible(shows && m_hasUserLocation);
}

void MapView::setLocationService(LocationService *service)
{
    if (m_location) {
        // The old service is detached; it is deleted only if this view owns it.
        m_location->disconnect(this);
        if (m_location->parent() == this)
            m_location->deleteLater();
    }
    m_location = service;
    if (!service)
        return;
    connect(service, &LocationService::didUpdateLocation, this,
            [this](const QGeoPositionInfo &info) { userLocationUpdated(info.coordinate()); });
    connect(service, &LocationService::didFail, this, &MapView::didFailToLocateUser);
    // A service set while location display is on starts at once.
    if (m_showsUserLocation)
        service->startUpdatingLocation();
}

LocationService *MapView::locationService() const
{
    return m_location;
}

void MapView::userLocationUpdated(const QGeoCoordinate &coordinate)
{
    // Fixes arriving after display was turned off are dropped.
    if (!m_showsUserLocation)
        return;
    // Only latitude and longitude are kept.
    m_userLocation = QGeoCoordinate(coordinate.latitude(), coordinate.longitude());
    m_hasUserLocation = true;
    const MapPoint point = MapProjection::fromCoordinate(coordinate.latitude(), coordinate.longitude());
    m_userLocationView->setPos(point.x, point.y);
    m_userLocationView->setVisible(true);
    Q_EMIT didUpdateUserLocation(m_userLocation);
}

bool MapView::isUserLocationVisible() const
{
    if (!m_showsUserLocation || !m_hasUserLocation)
        return false;
    const MapPoint point = MapProjection::fromCoordinate(m_userLocation.latitude(), m_userLocation.longitude());
    // Tests the projected point against the map rectangle now in view.
    return visibleMapRect().contains(QPointF(point.x, point.y));
}

// --- widgets and observers

void MapView::addSubview(QWidget *widget)
{
    if (!widget)
        return;
    // Reparented onto the viewport, the widget floats over the map in view pixels.
    widget->setParent(viewport());
    widget->show();
    widget->raise();
}

void MapView::addTouchObserver(TouchObserverRecognizer *observer)
{
    if (observer)
        observer->attachTo(viewport());
}

// --- events

void MapView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The camera is refitted to the new size and the attribution moved to the new corner.
    applyCamera();
    placeAttribution();
}

void MapView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // Reapplied because a hidden view lays its viewport out only when shown.
    applyCamera();
    notifyVisibility(true);
}

void MapView::hideEvent(QHideEvent *event)
{
    QGraphicsView::hideEvent(event);
    notifyVisibility(false);
}

void MapView::notifyVisibility(bool visible)
{
    for (AnnotationView *view : std::as_const(m_views))
        view->mapVisibilityChanged(visible);
}

bool MapView::isOnWidgetItem(QGraphicsItem *item)
{
    // An item counts if it or any ancestor is a widget; such presses go to the scene instead of
    // panning the map.
    for (; item; item = item->parentItem()) {
        if (item->isWidget())
            return true;
    }
    return false;
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    // Presses other than left, or on widget items, go to the base class; m_forwarding is set only
    // for left presses so their moves and release follow them.
    if (event->button() != Qt::LeftButton || isOnWidgetItem(itemAt(event->position().toPoint()))) {
        m_forwarding = event->button() == Qt::LeftButton;
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // A press halts any running animation so the drag starts from where the map is.
    stopRegionAnimation();
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = m_lastPoint = event->position();
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_forwarding || !m_pressed) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF point = event->position();
    // Dragging starts only once the pointer has moved the drag distance (Manhattan) from the
    // press; each later move then pans by the step since the last point.
    if (!m_dragging && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
        m_dragging = true;
    if (m_dragging) {
        panBy(point - m_lastPoint);
        m_lastPoint = point;
    }
    event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_forwarding) {
        m_forwarding = false;
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    // Releases without a map press, or of another button, go to the base class.
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const bool dragged = m_dragging;
    m_dragging = false;
    event->accept();
    // A press that moved the map is not a tap.
    if (!dragged)
        handleTap(event->position());
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || isOnWidgetItem(itemAt(event->position().toPoint()))) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    MapCamera camera = m_camera;
    // Zooms in one level around the double-clicked point, with animation.
    camera.zoomBy(1.0, event->position());
    setCamera(camera, true);
    event->accept();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // Horizontal-only wheel movement is left to other handlers.
    if (angle.y() == 0) {
        event->ignore();
        return;
    }
    zoomBy(angle.y() / 120.0 * kWheelLevelsPerStep, event->position());
    event->accept();
}

bool MapView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            // Scale is turned into levels with log2: a factor of 2 zooms in one level and 0.5 out
            // one; factors of 0 or below are skipped.
            if ((pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) && pinch->scaleFactor() > 0) {
                // The centre point is global, so it is mapped into viewport pixels.
                const QPointF anchor = viewport()->mapFromGlobal(pinch->centerPoint());
                zoomBy(std::log2(pinch->scaleFactor()), anchor);
            }
            // The fingers that pinch are not a drag or a tap.
            m_pressed = false;
            m_dragging = false;
            gestures->accept(pinch);
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The value is a relative change: 0.1 gives log2(1.1), about 0.14 levels.
            zoomBy(std::log2(1.0 + native->value()), native->position());
            return true;
        }
    }
    return QGraphicsView::viewportEvent(event);
}

void MapView::handleTap(const QPointF &point)
{
    // Hits come topmost first; the first callout or annotation view found decides the tap.
    const QList<QGraphicsItem *> hits = items(point.toPoint());
    for (QGraphicsItem *item : hits) {
        if (m_callout && item == m_callout) {
            // The callout keeps its pixel size: its own coordinates are view pixels from its anchor.
            const QPointF local = point - pointForMapPoint({m_callout->pos().x(), m_callout->pos().y()});
            if (m_callout->accessoryRect().contains(local))
                Q_EMIT calloutAccessoryControlTapped(m_callout->annotationView());
            // Any tap on the callout keeps the current selection.
            return;
        }
        // The hit item or one of its ancestors may be the annotation view; items without one are
        // passed over.
        for (QGraphicsItem *walk = item; walk; walk = walk->parentItem()) {
            auto *view = qobject_cast<AnnotationView *>(walk->toGraphicsObject());
            if (!view)
                continue;
            if (view->isAnnotationEnabled() && view->annotation())
                selectAnnotation(view->annotation(), true);
            // A tap on a disabled view ends here too, without deselecting.
            return;
        }
    }
    // Only a tap on empty map, or on items with no annotation view, deselects and reports the
    // tapped coordinate and view point.
    if (m_selected)
        deselectAnnotation(m_selected->annotation(), true);
    Q_EMIT mapTapped(convertPoint(point), point);
}
