#pragma once

#include "AnnotationView.h"
#include "MapProjection.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>

class MapView;
class QPropertyAnimation;
struct Notification;

// The marker of a moving device: a glossy dot over a white ring with a coloured glow that grows out
// of the dot and fades, once every pulse cycle, while the marker is on a shown map. It follows the
// "Object Moved Notification" of its own annotation: to a point in view it slides in 0.3 s, to any
// other it jumps.
class PulsingAnnotationView : public AnnotationView
{
    Q_OBJECT
public:
    using MapPoint = MapProjection::MapPoint;

    static constexpr int kSlideMs = 300;
    static constexpr int kFrameMs = 33;                // about 30 pulse frames a second
    static constexpr double kHaloSide = 100.0;         // the ring pictures are stretched to this square
    static constexpr double kRingRadii[3] = {20.0, 35.0, 50.0};

    // What the halo shows t seconds into the pulse loop.
    struct PulseFrame
    {
        bool visible = false;
        int ring = -1;         // index into kRingRadii
        double scale = 0.0;
        double opacity = 0.0;
    };
    static PulseFrame pulseFrame(double seconds, double duration, double delay);

    PulsingAnnotationView(MapAnnotation *annotation, const QString &reuseIdentifier);
    ~PulsingAnnotationView() override;

    // The dark red marker of the device a map follows, taken from the map's queue of reusable views
    // ("currentLocation") or made, and placed on that map.
    static PulsingAnnotationView *deviceMarker(MapView *mapView, MapAnnotation *annotation, bool canShowCallout);

    MapView *mapView() const { return m_mapView; }
    void setMapView(MapView *mapView) { m_mapView = mapView; }

    QColor annotationColor() const { return m_annotationColor; }
    // Any colour model is stored as RGB; on a map the pictures are drawn again.
    void setAnnotationColor(const QColor &colour);
    double pulseAnimationDuration() const { return m_pulseAnimationDuration; }
    void setPulseAnimationDuration(double seconds);
    double delayBetweenPulseCycles() const { return m_delayBetweenPulseCycles; }
    void setDelayBetweenPulseCycles(double seconds);
    QSizeF dotAnnotationSize() const { return m_dotAnnotationSize; }
    void setDotAnnotationSize(const QSizeF &size) { m_dotAnnotationSize = size; }

    MapPoint lastReportedLocation() const { return m_lastReportedLocation; }
    // Places the marker on a map point: a slide when the point is in the map's view, else at once.
    void setPosition(MapPoint point);
    bool isSliding() const;
    MapPoint targetPosition() const { return m_target; }

    // The dot and ring pictures, drawn afresh.
    void rebuildLayers();
    void rebuildHalo();
    bool hasLayers() const { return !m_dotImage.isNull(); }
    QImage dotImage() const { return m_dotImage; }
    QList<QImage> haloImages() const { return m_haloImages; }

    bool isPulsing() const { return m_pulseTimer.isActive(); }
    // Milliseconds the pulse timer waits before its next frame.
    int nextPulseTickMs() const { return m_pulseTimer.interval(); }
    PulseFrame currentPulseFrame() const;
    // Tests drive the loop: the pulse as if started seconds ago.
    void setPulseClockForTest(double seconds);

    bool followsCoordinateChanges() const override { return false; }
    void mapVisibilityChanged(bool visible) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void didMoveAnnotation(const Notification &notification);
    void updatePulse();
    void startPulse();
    void stopPulse();
    MapView *placingMap() const;
    QRectF haloRect() const;

    QPointer<MapView> m_mapView;
    QColor m_annotationColor;
    double m_pulseAnimationDuration = 1.0;
    double m_delayBetweenPulseCycles = 1.0;
    QSizeF m_dotAnnotationSize{16, 16};
    QImage m_dotImage;
    QList<QImage> m_haloImages;
    MapPoint m_lastReportedLocation;
    MapPoint m_target;
    QPropertyAnimation *m_slide = nullptr;

    bool m_mapVisible = false;
    QTimer m_pulseTimer;
    QElapsedTimer m_pulseClock;
    qint64 m_clockShiftMs = 0;
};
