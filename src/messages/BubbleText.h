#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The text of a text bubble in the bubble font, measured and painted by one rule: lines at most
// MessageFrame::kTextWidth points wide, broken between words and inside a word that does not fit a line by
// itself, so the text always stays inside the bubble it was measured for.
namespace BubbleText {

// The widest line and the height of all lines.
QSizeF size(const QString &text);
// Draws the text into area (its measured size) from the top left.
void paint(QPainter *painter, const QRectF &area, const QString &text);

} // namespace BubbleText
