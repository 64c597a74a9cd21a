/*
 * Paints the whole button face itself: a rounded, vertically graded box with an optional border
 * and centred white text, darkened while the button is down.
 */
#include "GradientButton.h"

#include <QLinearGradient>
#include <QPainter>

GradientButton::GradientButton(QWidget *parent)
    : QPushButton(parent)
{
    // A press does not take keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

void GradientButton::setCornerRadius(qreal radius)
{
    // Negative values are clamped to 0, here and for the border width.
    m_cornerRadius = qMax<qreal>(0, radius);
    update();
}

void GradientButton::setBorderWidth(qreal width)
{
    m_borderWidth = qMax<qreal>(0, width);
    update();
}

void GradientButton::setGradientColors(const QColor &top, const QColor &bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on the path, so insetting by half the width keeps the whole stroke inside
    // the widget. A width of 2 insets by 1.
    const qreal inset = m_borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    // darker(115) divides the brightness by 1.15 while the button is held down.
    fill.setColorAt(0, isDown() ? m_top.darker(115) : m_top);
    fill.setColorAt(1, isDown() ? m_bottom.darker(115) : m_bottom);
    painter.setBrush(fill);
    // The border is the bottom colour darkened further, and no pen is used at width 0.
    painter.setPen(m_borderWidth > 0 ? QPen(m_bottom.darker(130), m_borderWidth) : QPen(Qt::NoPen));
    painter.drawRoundedRect(box, m_cornerRadius, m_cornerRadius);
    if (!text().isEmpty()) {
        painter.setPen(Qt::white);
        // Text is centred on the full rect, not the inset box.
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}
