/*
 * Paints a SIM bill record as three text lines in a list row, the same lines that lines() gives to
 * the model's display text.
 */
#include "MobileCartHistoryCell.h"

#include "Texts.h"
#include "ValueKinds.h"

#include <QLocale>
#include <QPainter>

QStringList MobileCartHistoryCell::lines(const MobileCartHistore &record)
{
    // The open time is written in UTC with a literal " +0000", unlike the detail screen's local
    // time; a missing time leaves the value after the colon empty.
    const QString openTime = record.cOpenTime
                                 ? QLocale::c().toString(record.cOpenTime->toUTC(),
                                                         QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000")
                                 : QString();
    return {
        QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("phone_create_time")), openTime),
        QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("totalize_arrearage")), ValueKinds::display(record.fArrearage)),
        QStringLiteral("%1:%2").arg(Texts::text(QStringLiteral("totalize_balance")), ValueKinds::display(record.fBalance)),
    };
}

void MobileCartHistoryCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const QVariant row = index.data(Qt::UserRole);
    // Rows without a record in UserRole get the default painting.
    if (!row.canConvert<MobileCartHistore>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? QColor(225, 232, 240) : QColor(Qt::white));
    painter->setPen(QColor(230, 230, 230));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    const QStringList texts = lines(row.value<MobileCartHistore>());
    QFont font = option.font;
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(QColor(60, 60, 60));
    // Three equal lines fill the row, less 6 pixels at top and bottom: a 72-pixel row gives
    // 20-pixel lines at top + 6, 26 and 46.
    const int lineHeight = (option.rect.height() - 12) / 3;
    for (int i = 0; i < texts.size(); ++i) {
        const QRect line(option.rect.left() + 14, option.rect.top() + 6 + i * lineHeight, option.rect.width() - 28,
                         lineHeight);
        // Text too wide for the row is cut with an ellipsis on the right.
        painter->drawText(line, Qt::AlignVCenter | Qt::AlignLeft,
                          painter->fontMetrics().elidedText(texts.at(i), Qt::ElideRight, line.width()));
    }
    painter->restore();
}
