#pragma once

#include "MapCircle.h"
#include "MapPolyline.h"
#include "PolylineRenderer.h"

#include <QGraphicsItem>

#include <memory>

// The graphics items that draw overlays. They live in map points (the scene); lines and strokes are
// drawn in device pixels so their width does not follow the zoom.
class OverlayItem : public QGraphicsItem
{
public:
    explicit OverlayItem(std::shared_ptr<MapOverlay> overlay);

    const std::shared_ptr<MapOverlay> &overlay() const { return m_overlay; }
    QRectF boundingRect() const override { return m_bounds; }
    // After the overlay grew: widens the item's bounds when the overlay no longer fits them.
    void overlayGrew();

protected:
    // The device pixels to paint: the painter's device, narrowed to the exposed part and its clip.
    static QRectF deviceClip(const QPainter &painter, const QStyleOptionGraphicsItem *option);

private:
    std::shared_ptr<MapOverlay> m_overlay;
    QRectF m_bounds;
};

class CircleOverlayItem : public OverlayItem
{
public:
    explicit CircleOverlayItem(std::shared_ptr<MapCircle> circle);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

class PolylineOverlayItem : public OverlayItem
{
public:
    explicit PolylineOverlayItem(std::shared_ptr<MapPolyline> polyline);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    PolylineRenderer m_renderer;
};
