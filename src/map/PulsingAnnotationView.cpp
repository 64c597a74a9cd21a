/*
 * Draws, moves and pulses the marker of a moving device on a map. The constructor subscribes to
 * object-moved notifications, and didMoveAnnotation passes its own annotation's location to
 * setPosition, which either slides the item or jumps it. Joining a scene makes the dot and ring
 * pictures through rebuildLayers and rebuildHalo; the latter restarts the pulse clock and starts
 * the pulse on a shown map. A single-shot timer re-arms itself in updatePulse and only schedules
 * repaints. paint reads the ring, scale and opacity from the clock through pulseFrame, a pure
 * function of time, duration and delay.
 */
#include "PulsingAnnotationView.h"

#include "MapView.h"
#include "MovingAnnotation.h"
#include "NotificationCenter.h"
#include "PulsingMarkerImages.h"
#include "Screen.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The notification name the constructor observes; didMoveAnnotation drops those sent for other
// annotations.
const QString kObjectMoved = QStringLiteral("Object Moved Notification");

// The platform's ease-out and ease-in timing curves.
QEasingCurve bezier(QPointF first, QPointF second)
{
    // An empty BezierSpline curve starts at (0,0), so this one segment runs from (0,0) through the
    // two control points to (1,1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

const QEasingCurve &easeOut()
{
    // Built once, on first use, and shared by every marker.
    static const QEasingCurve curve = bezier({0.0, 0.0}, {0.58, 1.0});
    return curve;
}

const QEasingCurve &easeIn()
{
    static const QEasingCurve curve = bezier({0.42, 0.0}, {1.0, 1.0});
    return curve;
}

qreal screenRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the pictures are made at ratio 1.
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

PulsingAnnotationView::PulseFrame PulsingAnnotationView::pulseFrame(double seconds, double duration, double delay)
{
    const double cycle = duration + delay;
    // The negated comparisons also reject NaN. A zero or negative duration or cycle, or a negative
    // or non-finite time, gives the default, invisible frame.
    if (!(duration > 0.0) || !(cycle > 0.0) || !std::isfinite(seconds) || seconds < 0.0)
        return {};
    // With duration 1 and delay 1, seconds 2.5 gives t 0.5: progress 0.5 and ring 1. Seconds 3.25
    // gives t 1.25, which falls in the delay, so nothing is shown.
    const double t = std::fmod(seconds, cycle);
    if (t >= duration)
        return {};
    const double progress = t / duration;
    PulseFrame frame;
    frame.visible = true;
    // Three ring pictures, a third of the pulse each.
    frame.ring = std::min(2, int(progress * 3.0));
    // The scale rises quickly and then slows, while the opacity falls slowly and then faster. At
    // progress 0 the scale is 0, so paint skips the halo.
    frame.scale = easeOut().valueForProgress(progress);
    frame.opacity = 1.0 - easeIn().valueForProgress(progress);
    return frame;
}

PulsingAnnotationView *PulsingAnnotationView::deviceMarker(MapView *mapView, MapAnnotation *annotation,
                                                           bool canShowCallout)
{
    const QString identifier = QStringLiteral("currentLocation");
    // When the queue yields nothing, or a view of another class, qobject_cast gives null and a new
    // marker is made with the settings below.
    auto *marker = qobject_cast<PulsingAnnotationView *>(mapView->dequeueReusableAnnotationView(identifier));
    if (marker) {
        marker->setAnnotation(annotation);
    } else {
        marker = new PulsingAnnotationView(annotation, identifier);
        marker->setAnnotationColor(QColor::fromRgbF(0.678431f, 0.0f, 0.0f, 1.0f));
        marker->setCanShowCallout(canShowCallout);
        marker->setRightCalloutAccessory(AnnotationView::Accessory::DetailDisclosure);
    }
    // Reused and new markers alike get the map, which placingMap then prefers.
    marker->setMapView(mapView);
    return marker;
}

PulsingAnnotationView::PulsingAnnotationView(MapAnnotation *annotation, const QString &reuseIdentifier)
    : AnnotationView(annotation, reuseIdentifier)
    , m_annotationColor(QColor::fromRgbF(0.0f, 0.98f, 0.24f, 1.0f))
{
    setSize(QSizeF(23, 23));
    setCenterOffset(QPointF(0, 0));
    setCalloutOffset(QPointF(0, 4));
    m_pulseTimer.setSingleShot(true);
    m_pulseTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pulseTimer, &QTimer::timeout, this, &PulsingAnnotationView::updatePulse);
    NotificationCenter::defaultCenter().addObserver(kObjectMoved, this,
                                                    [this](const Notification &notification) { didMoveAnnotation(notification); });
}

PulsingAnnotationView::~PulsingAnnotationView() = default;

void PulsingAnnotationView::setAnnotationColor(const QColor &colour)
{
    // Off a scene the pictures wait for itemChange, which makes them when the marker joins one.
    m_annotationColor = colour.toRgb();
    if (scene())
        rebuildLayers();
}

void PulsingAnnotationView::setPulseAnimationDuration(double seconds)
{
    m_pulseAnimationDuration = seconds;
    if (scene())
        rebuildLayers();
}

void PulsingAnnotationView::setDelayBetweenPulseCycles(double seconds)
{
    m_delayBetweenPulseCycles = seconds;
    if (scene())
        rebuildLayers();
}

void PulsingAnnotationView::rebuildLayers()
{
    m_dotImage = PulsingMarkerImages::dot(m_annotationColor, m_dotAnnotationSize, screenRatio());
    rebuildHalo();
}

void PulsingAnnotationView::rebuildHalo()
{
    m_haloImages.clear();
    for (const double radius : kRingRadii)
        m_haloImages.append(PulsingMarkerImages::ring(radius, m_annotationColor, screenRatio()));
    // A new pulse starts with new pictures.
    m_pulseClock.restart();
    // A test's clock offset does not carry into the new pulse.
    m_clockShiftMs = 0;
    // Off a shown map the pulse waits for mapVisibilityChanged.
    if (m_mapVisible && scene())
        startPulse();
    update();
}

// --- moves

void PulsingAnnotationView::didMoveAnnotation(const Notification &notification)
{
    // Only the moves of this marker's own annotation: another device's marker may be on the map too.
    auto *moving = qobject_cast<MovingAnnotation *>(notification.sender.data());
    if (!moving || moving != annotation())
        return;
    m_lastReportedLocation = moving->currentLocation();
    setPosition(m_lastReportedLocation);
}

MapView *PulsingAnnotationView::placingMap() const
{
    // The QPointer turns null once its map is destroyed, and the host map is used then.
    return m_mapView ? m_mapView.data() : hostMap();
}

void PulsingAnnotationView::setPosition(MapPoint point)
{
    // A NaN or infinite point is ignored and the marker stays where it is.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    m_target = point;
    // A slide in progress stops where it is, and the new one starts from that position.
    if (m_slide)
        m_slide->stop();
    const MapView *map = placingMap();
    const bool inView = map && map->visibleMapRect().contains(QPointF(point.x, point.y));
    // The marker jumps when the point is outside the view, when the marker has no scene, or when
    // animations are off.
    if (!inView || !scene() || !Screen::animationsEnabled()) {
        setPos(point.x, point.y);
        return;
    }
    if (!m_slide) {
        // Made once, owned by the marker, and reused for every later slide.
        m_slide = new QPropertyAnimation(this, "pos", this);
        m_slide->setDuration(kSlideMs);
    }
    m_slide->setStartValue(pos());
    m_slide->setEndValue(QPointF(point.x, point.y));
    m_slide->start();
}

bool PulsingAnnotationView::isSliding() const
{
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

// --- pulse

void PulsingAnnotationView::mapVisibilityChanged(bool visible)
{
    m_mapVisible = visible;
    // Without pictures there is nothing to pulse, so the timer is stopped.
    if (visible && scene() && hasLayers())
        startPulse();
    else
        stopPulse();
}

void PulsingAnnotationView::startPulse()
{
    // A running clock is kept, so after a stop the pulse resumes at the phase given by elapsed
    // time rather than from the start.
    if (!m_pulseClock.isValid())
        m_pulseClock.start();
    updatePulse();
}

void PulsingAnnotationView::stopPulse()
{
    if (!m_pulseTimer.isActive())
        return;
    m_pulseTimer.stop();
    // One repaint clears the last ring, because paint draws no halo once the timer is idle.
    update(haloRect());
}

PulsingAnnotationView::PulseFrame PulsingAnnotationView::currentPulseFrame() const
{
    if (!m_pulseClock.isValid())
        return {};
    const double seconds = double(m_pulseClock.elapsed() + m_clockShiftMs) / 1000.0;
    return pulseFrame(seconds, m_pulseAnimationDuration, m_delayBetweenPulseCycles);
}

void PulsingAnnotationView::setPulseClockForTest(double seconds)
{
    if (!m_pulseClock.isValid())
        m_pulseClock.start();
    // The shift makes elapsed plus shift equal the requested time. With 400 ms elapsed and seconds
    // 2, the shift is 1600.
    m_clockShiftMs = qint64(std::llround(seconds * 1000.0)) - m_pulseClock.elapsed();
    if (m_pulseTimer.isActive())
        updatePulse();
}

void PulsingAnnotationView::updatePulse()
{
    // The halo is repainted even when the loop then stops, so that a stale ring is cleared.
    update(haloRect());
    const double cycle = m_pulseAnimationDuration + m_delayBetweenPulseCycles;
    if (!(m_pulseAnimationDuration > 0.0) || !(cycle > 0.0)) {
        m_pulseTimer.stop();
        return;
    }
    const double seconds = double(m_pulseClock.elapsed() + m_clockShiftMs) / 1000.0;
    // A negative clock, possible after a test shift, counts as the start of the cycle.
    const double t = std::fmod(std::max(0.0, seconds), cycle);
    // Frames while the ring grows; then one wait for the next cycle, with nothing to draw meanwhile.
    const int next = t < m_pulseAnimationDuration ? kFrameMs : std::max(1, int(std::ceil((cycle - t) * 1000.0)));
    // With duration 1 and delay 1, t 1.2 waits ceil(0.8 × 1000) = 800 ms, so the next tick lands
    // at the start of the next cycle.
    m_pulseTimer.start(next);
}

QRectF PulsingAnnotationView::haloRect() const
{
    // The ring pictures' square, centred on the item's origin.
    return {-kHaloSide / 2.0, -kHaloSide / 2.0, kHaloSide, kHaloSide};
}

QRectF PulsingAnnotationView::boundingRect() const
{
    // The bounds cover both the halo and the frame, so repaints of either are not clipped.
    return haloRect() | frameRect();
}

void PulsingAnnotationView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // A marker that is not pulsing shows only its dot.
    const PulseFrame frame = isPulsing() ? currentPulseFrame() : PulseFrame();
    // The ring index is checked against the pictures, which are empty until rebuildLayers has run.
    if (frame.visible && frame.ring >= 0 && frame.ring < m_haloImages.size() && frame.scale > 0.0) {
        painter->save();
        painter->setOpacity(frame.opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // With scale 0.5 the 100-pixel ring picture is drawn into a 50-pixel square.
        const double side = kHaloSide * frame.scale;
        painter->drawImage(QRectF(-side / 2.0, -side / 2.0, side, side), m_haloImages.at(frame.ring));
        painter->restore();
    }
    if (!m_dotImage.isNull()) {
        // The dot's picture is centred half a point right of and below the marker's centre.
        const QSizeF size = m_dotAnnotationSize;
        painter->drawImage(QRectF(0.5 - size.width() / 2.0, 0.5 - size.height() / 2.0, size.width(), size.height()),
                           m_dotImage);
    }
}

QVariant PulsingAnnotationView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The pictures are made as the marker is about to join a scene. scene() still reports the
    // former one here, so from no scene rebuildHalo starts no pulse.
    if (change == ItemSceneChange && value.value<QGraphicsScene *>())
        rebuildLayers();
    // A marker taken off every scene stops its timer.
    if (change == ItemSceneHasChanged && !scene())
        stopPulse();
    return AnnotationView::itemChange(change, value);
}
