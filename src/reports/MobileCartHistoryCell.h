#pragma once

#include "SimHistoryRecords.h"

#include <QStyledItemDelegate>

// A row of the SIM history, 90 px high and painted: the card's open time (UTC, with its offset), the
// total arrears and the total balance, one line each.
class MobileCartHistoryCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;
    static inline const QString reuseIdentifier = QStringLiteral("MobileCartHistoryCell");

    using QStyledItemDelegate::QStyledItemDelegate;

    // "phone_create_time:2014-05-03 00:05:09 +0000", "totalize_arrearage:0", "totalize_balance:12.5".
    static QStringList lines(const MobileCartHistore &record);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
