/*
 * Paints a checkable button as a switch: a rounded track, green with no outline when checked and
 * white with a grey outline when not, and a white knob at the right or the left end. Flipping on a
 * click and the toggled signal come from QAbstractButton.
 */
#include "ToggleSwitch.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled switch is painted at reduced opacity.
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A radius of half the height makes both ends of the track full semicircles.
    const qreal radius = track.height() / 2;
    painter.setPen(isChecked() ? Qt::NoPen : QPen(QColor(229, 229, 234), 1.5));
    painter.setBrush(isChecked() ? QColor(76, 217, 100) : QColor(Qt::white));
    painter.drawRoundedRect(track, radius, radius);

    // At the default 51×31 the track is 49×29 and the knob is 27 across, 1 px inside the track at
    // either end (x 2 when off, x 22 when on).
    const qreal side = track.height() - 2;
    const qreal x = isChecked() ? track.right() - side - 1 : track.left() + 1;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, side, side));
}
