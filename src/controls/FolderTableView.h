#pragma once

#include <QListView>
#include <QPointer>

#include <functional>

class QAbstractItemDelegate;

// A list that opens a folder under a row: the content view shows between that row and the rows below,
// which move down to make room. While a folder is open the list does not scroll, and a press anywhere
// in the list outside the content closes it (that press does nothing else).
//
// Rows are painted by the row delegate given to setRowDelegate(); the list wraps it to make room for the
// folder, so setItemDelegate() is not for callers.
class FolderTableView : public QListView
{
    Q_OBJECT
public:
    using Step = std::function<void()>;

    explicit FolderTableView(QWidget *parent = nullptr);
    ~FolderTableView() override;

    void setRowDelegate(QAbstractItemDelegate *delegate);
    QAbstractItemDelegate *rowDelegate() const;

    // Opens content (the folder takes it, and deletes it once closed) under row. opening runs once the
    // folder is open, closing when it starts to close, completion once it has closed. A folder already
    // open closes first.
    void openFolder(int row, QWidget *content, Step opening = {}, Step closing = {}, Step completion = {});
    void closeFolder();

    bool isFolderOpen() const { return m_openRow >= 0; }
    int openRow() const { return m_openRow; }
    QWidget *folderContent() const { return m_content; }
    int folderHeight() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void updateGeometries() override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    class FolderDelegate;

    void placeContent();

    FolderDelegate *m_delegate;
    int m_openRow = -1;
    bool m_swallowRelease = false;   // the release of the press that closed the folder is no tap
    QPointer<QWidget> m_content;
    Step m_closing;
    Step m_completion;
};
