/*
 * Paints a rounded button: a vertical gradient in the tint colour, a shine picture clipped to the
 * upper half, then the border, a focus ring and the centred title. Each setter repaints at once.
 * Pressed and disabled states only change the gradient's colours and the shine's opacity.
 */
#include "GlossyButton.h"

#include "Images.h"

#include <QPainter>
#include <QPainterPath>

GlossyButton::GlossyButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void GlossyButton::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void GlossyButton::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void GlossyButton::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void GlossyButton::setTintColor(const QColor &color)
{
    m_tintColor = color;
    update();
}

void GlossyButton::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void GlossyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the border so the stroke stays inside the widget: a 1 px border gives 0.5 on
    // each side.
    const qreal inset = m_borderWidth / 2;
    const QRectF face = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath outline;
    outline.addRoundedRect(face, m_cornerRadius, m_cornerRadius);

    // Pressed, the top is the tint itself (lighter by 100 leaves it unchanged) and the bottom is
    // darkened by 125. Released, the top is lightened by 118 and the bottom darkened by 104, so a
    // press darkens the face.
    QColor top = m_tintColor.lighter(isDown() ? 100 : 118);
    QColor bottom = m_tintColor.darker(isDown() ? 125 : 104);
    // A disabled face sets both stops to half opacity, whatever the tint's own alpha.
    if (!isEnabled()) {
        top.setAlphaF(0.5);
        bottom.setAlphaF(0.5);
    }
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillPath(outline, fill);

    painter.save();
    painter.setClipPath(outline);
    // The upper half plus one pixel: a 44-high button gets a 23-high shine.
    const QRect shine(rect().left(), rect().top(), rect().width(), rect().height() / 2 + 1);
    painter.setOpacity(isDown() ? 0.45 : 0.85);
    // The picture is asked for in physical pixels, so it stays sharp on dense screens.
    painter.drawPixmap(shine, Images::image(QStringLiteral("glossy_button_shine"), shine.size() * devicePixelRatio()));
    painter.restore();

    // The border is drawn after the shine so it stays on top of it.
    painter.setPen(QPen(m_borderColor, m_borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    // The focus ring sits 2 px inside the face, with the radius one less so its corners follow the
    // outline.
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        painter.drawRoundedRect(face.adjusted(2, 2, -2, -2), m_cornerRadius - 1, m_cornerRadius - 1);
    }

    painter.setFont(font());
    painter.setPen(m_titleColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
