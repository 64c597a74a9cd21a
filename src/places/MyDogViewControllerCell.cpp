/*
 * Paints one point row of the list mode from the model's point role. The type name and the limit
 * go on the first line, the serial number below them, then longitude and latitude side by side,
 * with a chevron at the right edge.
 */
#include "MyDogViewControllerCell.h"

#include "EDogListModel.h"
#include "EDogTexts.h"
#include "Images.h"

#include <QPainter>

void MyDogViewControllerCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant value = index.data(EDogListModel::PointRole);
    // The load-more row has no point, so this delegate paints nothing for it.
    if (!value.canConvert<EDogData>())
        return;
    const EDogData point = value.value<EDogData>();
    const QRect row = option.rect;
    painter->save();
    // Loaded once, on the first paint, and shared by every row after it.
    static const QPixmap background = Images::image(QStringLiteral("cell_background.png"));
    static const QPixmap selected = Images::image(QStringLiteral("cell_back_gray.png"));
    painter->drawTiledPixmap(row, (option.state & QStyle::State_Selected) ? selected : background);
    painter->setPen(QColor(0xdd, 0xdd, 0xdd));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    const int left = row.left() + 12;
    // 40 pixels stay free at the right for the chevron. A 320-wide row gives a text width of 280
    // and halves of 140, so latitude starts at x 152.
    const int width = row.width() - 40;
    QFont font = option.font;
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(QColor(0x22, 0x22, 0x22));
    const QFontMetrics big(font);
    painter->drawText(QRect(left, row.top() + 6, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      big.elidedText(EDogTexts::typeName(point), Qt::ElideRight, width));
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(QColor(0x55, 0x55, 0x55));
    const QFontMetrics small(font);
    const int half = width / 2;
    painter->drawText(QRect(left, row.top() + 30, width, 16), Qt::AlignLeft | Qt::AlignVCenter,
                      small.elidedText(EDogTexts::serialNumber(point), Qt::ElideRight, width));
    painter->drawText(QRect(left, row.top() + 50, half, 16), Qt::AlignLeft | Qt::AlignVCenter,
                      small.elidedText(EDogTexts::longitude(point), Qt::ElideRight, half));
    painter->drawText(QRect(left + half, row.top() + 50, half, 16), Qt::AlignLeft | Qt::AlignVCenter,
                      small.elidedText(EDogTexts::latitude(point), Qt::ElideRight, half));
    // The limit shares the type name's rectangle, drawn right-aligned and not elided.
    painter->drawText(QRect(left, row.top() + 6, width, 22), Qt::AlignRight | Qt::AlignVCenter, EDogTexts::speedLimit(point));
    // Disclosure indicator.
    QPen chevron(QColor(0xb0, 0xb0, 0xb0), 2);
    painter->setPen(chevron);
    painter->setRenderHint(QPainter::Antialiasing);
    // The chevron's tip is 14 pixels in from the right edge at the row's middle, with its arms 5
    // pixels back and 6 pixels up and down.
    const QPoint tip(row.right() - 14, row.center().y());
    painter->drawPolyline(QList<QPoint>{tip + QPoint(-5, -6), tip, tip + QPoint(-5, 6)});
    painter->restore();
}

QSize MyDogViewControllerCell::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Matches the height the model gives through its size-hint role.
    return {320, EDogListModel::kRowHeight};
}
