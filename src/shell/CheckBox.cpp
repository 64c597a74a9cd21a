/*
 * Draws a checkable button as a 22-pixel picture box, chosen from the checked state that
 * QAbstractButton keeps. It can also draw a white label with a dark shadow and a dotted focus
 * ring.
 */
#include "CheckBox.h"

#include "Images.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {
constexpr int kTextGap = 6;
}

CheckBox::CheckBox(int style, bool checked, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    // Being checkable lets QAbstractButton flip the state on each click.
    setCheckable(true);
    setChecked(checked);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont labelFont = font();
    labelFont.setPixelSize(13);
    setFont(labelFont);
}

QSize CheckBox::sizeHint() const
{
    // The gap counts only when there is text. For example, text 16 pixels wide gives 22 + 6 + 16 =
    // 44.
    const int textWidth = text().isEmpty() ? 0 : kTextGap + fontMetrics().horizontalAdvance(text());
    return {kBoxSize + textWidth, qMax(kBoxSize, fontMetrics().height())};
}

void CheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize box(kBoxSize, kBoxSize);
    // The box is centred vertically: a height of 30 puts its top at 4.
    const QRect boxRect(0, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
    const QString picture = isChecked() ? QStringLiteral("checkbox_checked") : QStringLiteral("checkbox_unchecked");
    // The picture is fetched at the device pixel ratio and drawn into the 22-point rectangle, so
    // it stays sharp on dense screens.
    painter.drawPixmap(boxRect, Images::image(picture, box * devicePixelRatio()));
    if (isDown())
        painter.fillRect(boxRect, QColor(0, 0, 0, 40));

    // The Plain style never draws the text, although sizeHint still counts its width.
    if (m_style == Labelled && !text().isEmpty()) {
        const QRect textRect(kBoxSize + kTextGap, 0, width() - kBoxSize - kTextGap, height());
        painter.setFont(font());
        painter.setPen(QColor(0, 0, 0, 90));
        // The shadow goes one pixel lower in translucent black, then the white text is drawn over
        // it.
        painter.drawText(textRect.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, text());
        painter.setPen(Qt::white);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    if (hasFocus()) {
        QPen pen(QColor(255, 255, 255, 160), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The ring reaches 2 pixels past the box's top and left edges and 1 pixel past its bottom
        // and right.
        painter.drawRoundedRect(boxRect.adjusted(-2, -2, 1, 1), 4, 4);
    }
}
