/*
 * Paints drive rows as a list delegate. The two arrow pixmaps are loaded once at construction at
 * 16×16. Each paint reads the row's DriverRecord from Qt::UserRole, shades the row and draws the
 * title elided to fit. It picks the arrow by asking the view, when that view is a FolderTableView,
 * which row is open. Row height comes from the model's size hint when there is one.
 */
#include "DriveRecordCell.h"

#include "FolderTableView.h"
#include "Images.h"
#include "LocalDates.h"
#include "Texts.h"

#include <QPainter>

namespace {
constexpr QSize kArrowSize(16, 16);
}

DriveRecordCell::DriveRecordCell(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_up(Images::image(arrowImageName(true), kArrowSize))
    , m_down(Images::image(arrowImageName(false), kArrowSize))
{
}

QString DriveRecordCell::titleText(const DriverRecord &record)
{
    // A missing start or end time adds an empty string, so a record with neither still shows the
    // joiner text on its own.
    return Tool::stringFromDate(record.startTime).value_or(QString()) + Texts::text(QStringLiteral("drive_time_joiner"))
           + Tool::stringFromDate(record.endTime).value_or(QString());
}

QString DriveRecordCell::arrowImageName(bool up)
{
    return up ? QStringLiteral("UpAccessory.png") : QStringLiteral("DownAccessory.png");
}

QSize DriveRecordCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant size = index.data(Qt::SizeHintRole);
    // Without a size from the model, the row spans the option's width at kRowHeight (60 px).
    return size.isValid() ? size.toSize() : QSize(option.rect.width(), kRowHeight);
}

void DriveRecordCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant row = index.data(Qt::UserRole);
    // Rows whose UserRole data is not a DriverRecord paint nothing, not even the background.
    if (!row.canConvert<DriverRecord>())
        return;
    const auto *folder = qobject_cast<const FolderTableView *>(option.widget);
    // The arrow points up only when the view is a FolderTableView whose open row is this one. Any
    // other view always gets the down arrow.
    const bool up = folder && folder->openRow() == index.row();
    painter->save();
    painter->fillRect(option.rect, up ? QColor(240, 246, 252) : QColor(Qt::white));
    painter->setPen(QColor(230, 230, 230));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // The text keeps 10 px clear on the left and 30 px on the right. That leaves room for the 16
    // px arrow, drawn 8 px in from the right edge.
    const QRect text = option.rect.adjusted(10, 0, -30, 0);
    QFont font = option.font;
    font.setPixelSize(11);
    painter->setFont(font);
    painter->setPen(QColor(50, 50, 50));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(titleText(row.value<DriverRecord>()), Qt::ElideRight, text.width()));
    const QPixmap &arrow = up ? m_up : m_down;
    painter->drawPixmap(option.rect.right() - 8 - kArrowSize.width(),
                        option.rect.center().y() - kArrowSize.height() / 2, arrow);
    // Restores the font and pens changed above, so the next row's paint starts from the painter's
    // earlier state.
    painter->restore();
}
