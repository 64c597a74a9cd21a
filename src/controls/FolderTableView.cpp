/*
 * A list view that can open a folder: a widget laid over extra height added below one row.
 * openFolder records the row and content, re-lays out so FolderDelegate grows that row by
 * folderHeight, scrolls it into view, disables the vertical scroll bar and places the content over
 * the extra space; updateGeometries places it again after every layout. While open, wheel events
 * and presses are taken by the view itself, and a press outside the content closes the folder.
 * closeFolder runs closing, deletes the content later, lays out again and then runs completion;
 * removing the open row closes it too.
 */
#include "FolderTableView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

// Paints a row with the row delegate, giving the open row the folder's height below it.
class FolderTableView::FolderDelegate : public QStyledItemDelegate
{
public:
    // The delegate is a child of the view, so the view it points to outlives it.
    explicit FolderDelegate(FolderTableView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QAbstractItemDelegate *row() const { return m_row; }
    void setRow(QAbstractItemDelegate *row) { m_row = row; }

    // Example: a row delegate hint of 80 and a folder of 120 make the open row 200 high.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = m_row ? m_row->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
        if (index.row() == m_view->openRow())
            size.rheight() += m_view->folderHeight();
        return size;
    }

    // The row delegate gets only the upper part of the open row and paints the row at its normal
    // height; the folder's part is left to the content widget.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem rowOption(option);
        if (index.row() == m_view->openRow())
            rowOption.rect.setHeight(option.rect.height() - m_view->folderHeight());
        if (m_row)
            m_row->paint(painter, rowOption, index);
        else
            QStyledItemDelegate::paint(painter, rowOption, index);
    }

private:
    FolderTableView *m_view;
    // Held through QPointer: a deleted row delegate falls back to QStyledItemDelegate's own
    // painting and size.
    QPointer<QAbstractItemDelegate> m_row;
};

FolderTableView::FolderTableView(QWidget *parent)
    : QListView(parent)
    , m_delegate(new FolderDelegate(this))
{
    setItemDelegate(m_delegate);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows may differ in height because the open row is taller than the rest.
    setUniformItemSizes(false);
}

FolderTableView::~FolderTableView() = default;

void FolderTableView::setRowDelegate(QAbstractItemDelegate *delegate)
{
    m_delegate->setRow(delegate);
    // Re-lays out so the new delegate's size hints take effect.
    doItemsLayout();
}

QAbstractItemDelegate *FolderTableView::rowDelegate() const
{
    return m_delegate->row();
}

// Example: a content with setFixedHeight(120) gives 120; one whose minimum and maximum differ
// gives its sizeHint height.
int FolderTableView::folderHeight() const
{
    if (!m_content)
        return 0;
    const int fixed = m_content->minimumHeight() == m_content->maximumHeight() ? m_content->minimumHeight() : 0;
    return fixed > 0 ? fixed : m_content->sizeHint().height();
}

// The control takes content over: when the row or model is invalid it is deleted and opening never
// runs. A folder already open is closed first, its closing and completion included.
void FolderTableView::openFolder(int row, QWidget *content, Step opening, Step closing, Step completion)
{
    if (isFolderOpen())
        closeFolder();
    if (!content || !model() || row < 0 || row >= model()->rowCount()) {
        delete content;
        return;
    }
    m_openRow = row;
    m_content = content;
    m_closing = std::move(closing);
    m_completion = std::move(completion);
    content->setParent(viewport());
    // Laid out before scrollTo so the row's grown height is counted when scrolling it into view.
    doItemsLayout();
    scrollTo(model()->index(row, 0), QAbstractItemView::EnsureVisible);
    verticalScrollBar()->setEnabled(false);
    placeContent();
    content->show();
    content->raise();
    if (opening)
        opening();
}

void FolderTableView::closeFolder()
{
    if (!isFolderOpen())
        return;
    // Taken out before it runs, so each stored step runs at most once per opening.
    if (Step closing = std::exchange(m_closing, {}))
        closing();
    const int row = m_openRow;
    m_openRow = -1;
    if (m_content) {
        m_content->hide();
        // deleteLater keeps the widget alive until control returns to the event loop, so closing
        // from inside the content's own handlers does not delete it under them.
        m_content->deleteLater();
    }
    m_content = nullptr;
    verticalScrollBar()->setEnabled(true);
    doItemsLayout();
    // Repaints the row at its normal height if the model still has that row.
    if (model() && row < model()->rowCount())
        update(model()->index(row, 0));
    if (Step completion = std::exchange(m_completion, {}))
        completion();
}

void FolderTableView::placeContent()
{
    if (!isFolderOpen() || !m_content || !model())
        return;
    const QRect rowRect = visualRect(model()->index(m_openRow, 0));
    const int height = folderHeight();
    // The row's rect already includes the folder; example: top 160 and height 200 give bottom 359,
    // so the content starts at 360 - 120 = 240, right below the 80 px row.
    m_content->setGeometry(0, rowRect.bottom() + 1 - height, viewport()->width(), height);
}

void FolderTableView::mousePressEvent(QMouseEvent *event)
{
    if (isFolderOpen()) {
        // A press the content did not take itself (on a label, say) reaches the list too: only one
        // outside the content closes the folder. Neither is a tap on a row.
        if (!m_content || !m_content->geometry().contains(event->position().toPoint()))
            closeFolder();
        // The release of this press is swallowed too, so it cannot click the row that lies under
        // the pointer once the folder is gone.
        m_swallowRelease = true;
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void FolderTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (std::exchange(m_swallowRelease, false)) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void FolderTableView::wheelEvent(QWheelEvent *event)
{
    // The scroll bar is disabled while open; swallowing the wheel keeps the view from scrolling
    // anyway.
    if (isFolderOpen()) {
        event->accept();
        return;
    }
    QListView::wheelEvent(event);
}

// Runs after layout and scrolling, so the content follows its row wherever it moves.
void FolderTableView::updateGeometries()
{
    QListView::updateGeometries();
    placeContent();
}

void FolderTableView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The row under the folder goes away (a refresh): the folder closes with it.
    if (isFolderOpen() && !parent.isValid() && m_openRow >= start && m_openRow <= end)
        closeFolder();
    QListView::rowsAboutToBeRemoved(parent, start, end);
}
