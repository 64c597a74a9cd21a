/*
 * Keeps an annotation view's frame as a size centred on an offset from the item's position, and
 * derives the bounding rectangle, the shape and the frame in map coordinates from it. setSize and
 * setCenterOffset call prepareGeometryChange before they change what boundingRect returns, then
 * emit frameChanged. The item paints nothing itself. frameInMap finds the MapView among the views
 * of the item's scene and converts the item's position through it.
 */
#include "AnnotationView.h"

#include "MapView.h"

#include <QGraphicsScene>
#include <QPainterPath>

AnnotationView::AnnotationView(MapAnnotation *annotation, const QString &reuseIdentifier, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_annotation(annotation)
    , m_reuseIdentifier(reuseIdentifier)
{
    // Keeps the frame at its pixel size whatever the map's zoom.
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    // The map view hit-tests annotation views itself; only child widgets take mouse events.
    setAcceptedMouseButtons(Qt::NoButton);
}

AnnotationView::~AnnotationView() = default;

void AnnotationView::setAnnotation(MapAnnotation *annotation)
{
    m_annotation = annotation;
}

void AnnotationView::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    // Must come before the size changes, so the scene drops the old bounding rectangle.
    prepareGeometryChange();
    m_size = size;
    Q_EMIT frameChanged();
}

void AnnotationView::setCenterOffset(const QPointF &offset)
{
    if (offset == m_centerOffset)
        return;
    prepareGeometryChange();
    m_centerOffset = offset;
    Q_EMIT frameChanged();
}

void AnnotationView::setAnnotationSelected(bool selected, bool animated)
{
    // Only the flag is stored; animated has no effect here.
    Q_UNUSED(animated)
    m_selected = selected;
}

QRectF AnnotationView::frameRect() const
{
    // Example: size 20×30 with offset (0, -15) gives x -10 and y -30, so the frame sits wholly
    // above the annotation's point.
    return {m_centerOffset.x() - m_size.width() / 2.0, m_centerOffset.y() - m_size.height() / 2.0, m_size.width(),
            m_size.height()};
}

QRectF AnnotationView::frameInMap() const
{
    const MapView *map = hostMap();
    if (!map)
        return {};
    // The item's position is taken as a map point and converted to view coordinates, and the frame
    // is moved there.
    return frameRect().translated(map->pointForMapPoint({pos().x(), pos().y()}));
}

MapView *AnnotationView::hostMap() const
{
    if (!scene())
        return nullptr;
    const auto views = scene()->views();
    for (QGraphicsView *view : views) {
        // Returns the first MapView among the scene's views; other graphics views are skipped.
        if (auto *map = qobject_cast<MapView *>(view))
            return map;
    }
    return nullptr;
}

QPainterPath AnnotationView::shape() const
{
    QPainterPath path;
    path.addRect(frameRect());
    return path;
}

// Empty: anything visible comes from subclasses or child items.
void AnnotationView::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
