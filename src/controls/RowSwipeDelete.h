#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <functional>

class QAbstractItemView;
class QPushButton;
class QWidget;
class SwipeRecognizer;

// Swipe-to-delete on the rows of an item view: a swipe to the left on a row brings its delete button out
// at the row's right end, and a tap on that button asks for the row's deletion. A swipe to the right, a
// tap anywhere else in the list (which does nothing more), a scroll or a change of the rows puts it away.
// Rows that rowDeletable refuses (a load-more row) offer no button.
class RowSwipeDelete : public QObject
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 80;

    // Belongs to view, whose model must be set.
    RowSwipeDelete(QAbstractItemView *view, const QString &text, std::function<bool(int row)> rowDeletable);

    QPushButton *button() const { return m_button; }
    // The row whose button is out; -1 when none is.
    int shownRow() const;
    void showFor(int row);
    void hideButton();

Q_SIGNALS:
    void deleteRequested(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
    // Compared by address only: events still reach the filter while the view is being destroyed.
    QWidget *m_viewport;
    std::function<bool(int row)> m_rowDeletable;
    SwipeRecognizer *m_swipe;
    QPushButton *m_button;
    QPersistentModelIndex m_row;
    bool m_swallowRelease = false;
};
