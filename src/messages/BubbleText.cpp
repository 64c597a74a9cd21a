#include "BubbleText.h"

#include "MessageFrame.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextOption>

namespace BubbleText {

namespace {

QTextOption wrapOption()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

QSizeF size(const QString &text)
{
    // An empty text still takes a line: the bubble of an empty message keeps a text's height.
    if (text.isEmpty())
        return QSizeF(0, QFontMetricsF(MessageFrame::textFont()).height());
    // The painter's own measure, so the lines measured are the lines drawn.
    static QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setFont(MessageFrame::textFont());
    return painter.boundingRect(QRectF(0, 0, MessageFrame::kTextWidth, 1e9), text, wrapOption()).size();
}

void paint(QPainter *painter, const QRectF &area, const QString &text)
{
    painter->setFont(MessageFrame::textFont());
    // Laid out in the measuring width: the lines then break where they were measured.
    painter->drawText(QRectF(area.topLeft(), QSizeF(MessageFrame::kTextWidth, area.height())), text, wrapOption());
}

} // namespace BubbleText
