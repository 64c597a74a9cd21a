#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Paints the rows of the message tab, 60 points high: the peer's icon, name and last message, and the
// time at the right; the empty list's row is a centred grey text. A row offering delete (every row in edit
// mode, or the one swiped left) shows a red delete control at its right; a tap on it reports
// deleteTapped(), any other tap rowTapped().
class DeviceWarnCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditing(bool editing) { m_editing = editing; }
    bool editing() const { return m_editing; }
    // The row swiped left, or -1.
    void setSwipedRow(int row) { m_swipedRow = row; }
    int swipedRow() const { return m_swipedRow; }
    bool offersDelete(int row) const { return m_editing || row == m_swipedRow; }

    // Where the delete control sits in a row's rectangle.
    static QRect deleteRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    void rowTapped(int row);
    void deleteTapped(int row);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool m_editing = false;
    int m_swipedRow = -1;
};
