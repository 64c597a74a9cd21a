#pragma once

#include "MapAnnotation.h"

#include <QGraphicsObject>
#include <QPointer>

class MapView;

// The view of one annotation on the map: a graphics item placed at the annotation's map point that
// keeps its pixel size at every zoom. Its frame (size) is centred on that point plus centerOffset, as
// the platform map lays out its annotation views. Views carry a reuse identifier; the map keeps removed
// views for dequeueReusableAnnotationView.
class AnnotationView : public QGraphicsObject
{
    Q_OBJECT
public:
    enum class Accessory { None, DetailDisclosure };

    AnnotationView(MapAnnotation *annotation, const QString &reuseIdentifier, QGraphicsItem *parent = nullptr);
    ~AnnotationView() override;

    MapAnnotation *annotation() const { return m_annotation; }
    virtual void setAnnotation(MapAnnotation *annotation);
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    QPointF centerOffset() const { return m_centerOffset; }
    void setCenterOffset(const QPointF &offset);
    // Where the standard callout's arrow points, from the top middle of the frame.
    QPointF calloutOffset() const { return m_calloutOffset; }
    void setCalloutOffset(const QPointF &offset) { m_calloutOffset = offset; }

    bool canShowCallout() const { return m_canShowCallout; }
    void setCanShowCallout(bool can) { m_canShowCallout = can; }
    Accessory rightCalloutAccessory() const { return m_rightAccessory; }
    void setRightCalloutAccessory(Accessory accessory) { m_rightAccessory = accessory; }

    // A view that is not enabled is never selected; its child widgets still take taps.
    bool isAnnotationEnabled() const { return m_enabled; }
    void setAnnotationEnabled(bool enabled) { m_enabled = enabled; }
    bool isAnnotationSelected() const { return m_selected; }
    virtual void setAnnotationSelected(bool selected, bool animated);

    // The frame in the item's own pixels (the annotation's point is the origin).
    QRectF frameRect() const;
    // The frame in the map view's coordinates; empty when the view is not on a map.
    QRectF frameInMap() const;
    // The map view the item is shown in.
    MapView *hostMap() const;

    // False for views that animate to their annotation's moves themselves.
    virtual bool followsCoordinateChanges() const { return true; }
    // The map tells its views when it is shown or hidden (views with running animations pause them).
    virtual void mapVisibilityChanged(bool visible) { Q_UNUSED(visible) }

    QRectF boundingRect() const override { return frameRect(); }
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    void frameChanged();

private:
    QPointer<MapAnnotation> m_annotation;
    QString m_reuseIdentifier;
    QSizeF m_size;
    QPointF m_centerOffset;
    QPointF m_calloutOffset;
    Accessory m_rightAccessory = Accessory::None;
    bool m_canShowCallout = false;
    bool m_enabled = true;
    bool m_selected = false;
};
