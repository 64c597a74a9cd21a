/*
 * Adds a delete button to an item view's viewport and shows it over the right end of a row when
 * that row is swiped left. The row is kept as a persistent index, and a vertical scroll or any row
 * insertion, removal, reset or layout change hides the button. An event filter on the viewport
 * turns the first press while the button is out into a plain dismissal, swallowing both that press
 * and its release.
 */
#include "RowSwipeDelete.h"

#include "SwipeRecognizer.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <utility>

RowSwipeDelete::RowSwipeDelete(QAbstractItemView *view, const QString &text, std::function<bool(int row)> rowDeletable)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_rowDeletable(std::move(rowDeletable))
    , m_swipe(new SwipeRecognizer(view->viewport()))
    , m_button(new QPushButton(text, view->viewport()))
{
    Q_ASSERT(m_view->model());
    m_button->setObjectName(QStringLiteral("swipeDeleteButton"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(255, 59, 48); border: none;"
                                           " font-size: 15px; } QPushButton:pressed { background: rgb(214, 40, 32); }"));
    m_button->hide();
    connect(m_button, &QPushButton::clicked, this, [this] {
        // The row is read before hideButton clears it. A -1 means the index is no longer valid, so
        // nothing is asked.
        const int row = shownRow();
        hideButton();
        if (row >= 0)
            Q_EMIT deleteRequested(row);
    });
    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        if (direction == SwipeRecognizer::Right) {
            hideButton();
            return;
        }
        // Uses the row under where the swipe began, not where it ended. A swipe that starts below
        // the last row finds none and changes nothing.
        const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFromGlobal(m_swipe->startGlobalPos()));
        if (index.isValid())
            showFor(index.row());
    });
    // Installed after the recognizer's filter, so it runs first: a tap that puts the button away is only that.
    m_view->viewport()->installEventFilter(this);
    // The button is placed from the row's visual rect when shown, so a scroll hides it rather than
    // leave it over another row.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowSwipeDelete::hideButton);
    const QAbstractItemModel *model = m_view->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &RowSwipeDelete::hideButton);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RowSwipeDelete::hideButton);
    connect(model, &QAbstractItemModel::modelReset, this, &RowSwipeDelete::hideButton);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RowSwipeDelete::hideButton);
}

int RowSwipeDelete::shownRow() const
{
    return m_button->isVisible() && m_row.isValid() ? m_row.row() : -1;
}

void RowSwipeDelete::showFor(int row)
{
    const QModelIndex index = m_view->model()->index(row, 0);
    // A null callback makes every row deletable. A row the callback refuses also hides any button
    // already out for another row.
    if (!index.isValid() || (m_rowDeletable && !m_rowDeletable(row))) {
        hideButton();
        return;
    }
    m_row = index;
    const QRect rect = m_view->visualRect(index);
    // right() is inclusive, so a row spanning x 0 to 319 puts the 80-wide button at x 240, flush
    // with the row's edge.
    m_button->setGeometry(rect.right() + 1 - kButtonWidth, rect.top(), kButtonWidth, rect.height());
    m_button->show();
    m_button->raise();
}

void RowSwipeDelete::hideButton()
{
    m_button->hide();
    m_row = QPersistentModelIndex();
}

bool RowSwipeDelete::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_viewport)
        return QObject::eventFilter(watched, event);
    // Returning true keeps the press from both the view and the swipe recognizer, whose filter was
    // installed earlier and so runs later.
    if (event->type() == QEvent::MouseButtonPress && m_button->isVisible()) {
        hideButton();
        m_swallowRelease = true;
        return true;
    }
    // The view would take a lone release for the end of its last press: a click on that row.
    if (event->type() == QEvent::MouseButtonRelease && std::exchange(m_swallowRelease, false))
        return true;
    return QObject::eventFilter(watched, event);
}
