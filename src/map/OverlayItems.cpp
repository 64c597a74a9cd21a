#include "OverlayItems.h"

#include "MapCamera.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// Room for strokes, in map points at the smallest zoom: an item's bounds must hold what it paints at
// any zoom, and the exact culling happens while painting.
const double kStrokeRoom = 16.0 / MapCamera::scaleForZoom(MapCamera::kMinZoom);

} // namespace

OverlayItem::OverlayItem(std::shared_ptr<MapOverlay> overlay)
    : m_overlay(std::move(overlay))
{
    const QRectF rect = m_overlay->boundingMapRect();
    m_bounds = rect.adjusted(-kStrokeRoom, -kStrokeRoom, kStrokeRoom, kStrokeRoom);
    setAcceptedMouseButtons(Qt::NoButton);
    // The view then tells paint() what it exposes: a pulse that repaints its marker's square costs a
    // long line no more than that square.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

void OverlayItem::overlayGrew()
{
    const QRectF rect = m_overlay->boundingMapRect();
    // The room for strokes is wide: a growing track seldom leaves it, and then the item's bounds change.
    if (m_bounds.contains(rect))
        return;
    prepareGeometryChange();
    m_bounds = rect.adjusted(-kStrokeRoom, -kStrokeRoom, kStrokeRoom, kStrokeRoom);
}

QRectF OverlayItem::deviceClip(const QPainter &painter, const QStyleOptionGraphicsItem *option)
{
    const QPaintDevice *device = painter.device();
    QRectF clip(0, 0, device->width(), device->height());
    if (option && !option->exposedRect.isEmpty())
        clip &= painter.worldTransform().mapRect(option->exposedRect);
    if (painter.hasClipping())
        clip &= painter.worldTransform().mapRect(painter.clipBoundingRect());
    return clip;
}

CircleOverlayItem::CircleOverlayItem(std::shared_ptr<MapCircle> circle)
    : OverlayItem(std::move(circle))
{
}

void CircleOverlayItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const auto *circle = static_cast<const MapCircle *>(overlay().get());
    const QTransform transform = painter->worldTransform();
    const auto centre = MapProjection::fromCoordinate(circle->coordinate().latitude(), circle->coordinate().longitude());
    const QPointF deviceCentre = transform.map(QPointF(centre.x, centre.y));
    const double radius = circle->mapRadius() * transform.m11();
    const MapOverlay::Style &style = circle->style();
    const double half = style.lineWidth / 2.0;
    const QRectF bounds(deviceCentre.x() - radius - half, deviceCentre.y() - radius - half, 2 * (radius + half),
                        2 * (radius + half));
    if (!bounds.intersects(deviceClip(*painter, option)) || !(radius > 0.0))
        return;
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(style.fill);
    painter->setPen(QPen(style.stroke, style.lineWidth));
    painter->drawEllipse(deviceCentre, radius, radius);
    painter->restore();
}

PolylineOverlayItem::PolylineOverlayItem(std::shared_ptr<MapPolyline> polyline)
    : OverlayItem(std::move(polyline))
{
}

void PolylineOverlayItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const auto *line = static_cast<const MapPolyline *>(overlay().get());
    const QTransform transform = painter->worldTransform();
    const QRectF clip = deviceClip(*painter, option);
    const MapOverlay::Style &style = line->style();
    QPen pen(style.stroke, style.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing);
    const MapPolyline::Detail detail = line->detailForScale(transform.m11());
    m_renderer.paint(*painter,
                     {detail.points, detail.count, detail.chunkBounds, MapPolyline::kChunkSize, line->revision(),
                      detail.lineage, detail.settled},
                     {transform.m11(), QPointF(transform.dx(), transform.dy())}, clip, pen);
    painter->restore();
}
