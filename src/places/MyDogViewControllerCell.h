#pragma once

#include <QStyledItemDelegate>

// A point row of the list mode: type and reporting device on the first lines, position and limit
// below, a disclosure mark at the right; the load-more row is left to its own widget.
class MyDogViewControllerCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
