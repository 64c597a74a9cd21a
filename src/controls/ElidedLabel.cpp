/*
 * A one-line label that paints its text shortened with "…" to its contents width while text()
 * keeps it whole.
 */
#include "ElidedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // PlainText so the text is measured and painted as characters, never read as markup.
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::shownText() const
{
    // contentsRect leaves out the frame and margins, so the text is shortened to the room actually
    // painted into.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

int ElidedLabel::textWidth() const
{
    // Rounded up: the shortening measures in fractions of a pixel.
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // TextSingleLine keeps a newline in the text from breaking it onto a second line.
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          shownText(), foregroundRole());
}
