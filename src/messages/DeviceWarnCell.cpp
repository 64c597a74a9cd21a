/*
 * Paints each message-tab row by hand from the ConversationListModel roles and turns mouse
 * releases into tap signals. The screen that owns the delegate sets its editing flag and swiped
 * row, and these decide which rows show the delete control. paint and editorEvent both take the
 * control's area from deleteRect, so the drawn area and the tapped area agree. The text columns
 * shrink to leave room for the time and, when it is offered, the delete control.
 */
#include "DeviceWarnCell.h"

#include "ConversationListModel.h"
#include "Images.h"
#include "Texts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

QRect DeviceWarnCell::deleteRect(const QRect &row)
{
    // The rightmost 73 points of the row. right() is the last pixel, so a row from x 0 to 319
    // gives a control from 247 to 319.
    return QRect(row.right() - 72, row.top(), 73, row.height());
}

QSize DeviceWarnCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height is fixed whatever the content; the width follows the view.
    return QSize(option.rect.width(), kRowHeight);
}

void DeviceWarnCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect row = option.rect;
    // Every exit, the early one for the empty row included, restores the painter, so fonts and
    // pens set here do not carry over to other rows.
    painter->save();
    painter->fillRect(row, (option.state & QStyle::State_Selected) ? QColor(217, 217, 217) : QColor(250, 250, 250));
    painter->setPen(QColor(224, 224, 224));
    painter->drawLine(row.left() + 10, row.bottom(), row.right(), row.bottom());

    QFont font = option.font;
    // The placeholder row shows only the centred text, with no icon and no columns.
    if (index.data(ConversationListModel::EmptyRole).toBool()) {
        font.setPixelSize(16);
        painter->setFont(font);
        painter->setPen(Qt::gray);
        painter->drawText(row, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }

    const QString icon = index.data(ConversationListModel::IconRole).toString();
    painter->drawPixmap(QRect(row.left() + 10, row.top() + 10, 40, 40),
                        Images::image(icon.isEmpty() ? QStringLiteral("icon02.png") : icon, QSize(40, 40)));

    const bool offers = offersDelete(index.row());
    // The right edge of all text columns: 6 points left of the delete control when it is shown,
    // otherwise 10 points inside the row.
    const int textRight = offers ? deleteRect(row).left() - 6 : row.right() - 10;
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(Qt::gray);
    const QString time = index.data(ConversationListModel::TimeTextRole).toString();
    const int timeWidth = QFontMetrics(font).horizontalAdvance(time);
    // Right-aligned to textRight and exactly as wide as the time text at 12 px.
    const QRect timeRect(textRight - timeWidth, row.top() + 10, timeWidth, 18);
    painter->drawText(timeRect, Qt::AlignRight | Qt::AlignVCenter, time);

    font.setPixelSize(16);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::black);
    // The name runs from 60 points in to 6 points short of the time and is elided at the right, so
    // a longer time text narrows it.
    const QRect nameRect(row.left() + 60, row.top() + 8, timeRect.left() - 6 - (row.left() + 60), 22);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(index.data(ConversationListModel::FromRole).toString(),
                                                    Qt::ElideRight, nameRect.width()));

    font.setPixelSize(14);
    font.setBold(false);
    painter->setFont(font);
    painter->setPen(QColor(120, 120, 120));
    const QRect lastRect(row.left() + 60, row.top() + 32, textRight - (row.left() + 60), 20);
    painter->drawText(lastRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(index.data(ConversationListModel::ContextRole).toString().simplified(),
                                                    Qt::ElideRight, lastRect.width()));

    if (offers) {
        const QRect control = deleteRect(row);
        painter->fillRect(control, QColor(230, 50, 40));
        painter->setPen(Qt::white);
        // Reuses the 14 px regular font of the last-message line.
        painter->setFont(font);
        painter->drawText(control, Qt::AlignCenter, Texts::text(QStringLiteral("delete")));
    }
    painter->restore();
}

bool DeviceWarnCell::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    // Presses fall through to the view, which emits pressed; the screen uses that to remember the
    // row for swipes.
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid())
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A tap counts as delete only in a row offering delete, never on the placeholder row, and only
    // inside deleteRect.
    if (offersDelete(index.row()) && !index.data(ConversationListModel::EmptyRole).toBool()
        && deleteRect(option.rect).contains(mouse->position().toPoint())) {
        Q_EMIT deleteTapped(index.row());
        return true;
    }
    // Any other release reports a row tap, the placeholder row's included, and is consumed.
    Q_EMIT rowTapped(index.row());
    return true;
}
