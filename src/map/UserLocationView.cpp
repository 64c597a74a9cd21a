/*
 * Draws a fixed 22-pixel location picture centred on the item's position.
 */
#include "UserLocationView.h"

#include "Images.h"

#include <QPainter>

UserLocationView::UserLocationView()
    : m_picture(Images::image(QStringLiteral("map_user_location"), QSize(kSize, kSize)))
{
    // Ignoring transformations keeps the picture the same size at any map zoom. With no accepted
    // buttons, clicks reach the items underneath.
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF UserLocationView::boundingRect() const
{
    return {-kSize / 2.0, -kSize / 2.0, double(kSize), double(kSize)};
}

void UserLocationView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->drawPixmap(boundingRect().topLeft(), m_picture);
}
