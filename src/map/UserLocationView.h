#pragma once

#include <QGraphicsItem>
#include <QPixmap>

// The blue dot of the phone's position. It belongs to the map, not to its annotations.
class UserLocationView : public QGraphicsItem
{
public:
    static constexpr int kSize = 22;

    UserLocationView();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPixmap m_picture;
};
