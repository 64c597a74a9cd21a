/*
 * Draws the standard pin from one picture, which is loaded at most once. The view is sized to the
 * picture and shifted so its tip marks the coordinate.
 */
#include "PinAnnotationView.h"

#include "Images.h"

#include <QPainter>

namespace {

constexpr QSize kPinSize{28, 40};

const QPixmap &pinPicture()
{
    // The function-local static loads the picture on first use, and every pin copies it from
    // there.
    static const QPixmap picture = Images::image(QStringLiteral("map_pin"), kPinSize);
    return picture;
}

} // namespace

PinAnnotationView::PinAnnotationView(MapAnnotation *annotation, const QString &reuseIdentifier)
    : AnnotationView(annotation, reuseIdentifier)
    , m_picture(pinPicture())
{
    setSize(kPinSize);
    // The tip, at the bottom middle of the picture, stands on the coordinate.
    setCenterOffset(QPointF(0, -kPinSize.height() / 2.0 + 1));
    setCanShowCallout(true);
}

void PinAnnotationView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->drawPixmap(frameRect().topLeft(), m_picture);
}
