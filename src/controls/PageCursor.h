#pragma once

#include <QList>
#include <QSet>
#include <QString>

// The paging rule of a list, apart from its view. The next page is the one after the last page with rows
// received since the list (re)started. The service's list may move while the user pages (a row added at its top
// pushes a row held onto the next page), so only the rows whose key the list does not hold yet are new; a page
// of rows all held does not end the list. The list ends on a page with no rows, a page shorter than the page
// size, or rows held reaching the answer's total.
class PageCursor
{
public:
    explicit PageCursor(int pageSize);

    int nextPageIndex() const { return m_pagesReceived + 1; }
    bool isComplete() const { return m_complete; }
    // No page received since the (re)start was short.
    bool wholePages() const { return m_wholePages; }

    // From page 1 again; the rows held stay held until forgetRows().
    void restart();
    void forgetRows() { m_keys.clear(); }
    // The rows whose key (keyOf(row), a text) is not held yet, in answer order; they are held from now on. A row
    // without a key is always new.
    template<typename Row, typename KeyOf>
    QList<Row> takeNew(const QList<Row> &rows, KeyOf keyOf);
    // A page of pageRows rows came; the list holds rowsHeld rows now, of the answer's total.
    void pageArrived(qsizetype pageRows, qsizetype rowsHeld, qsizetype total);

private:
    // False when the key was held already. An empty key is never held.
    bool holdKey(const QString &key);

    int m_pageSize;
    QSet<QString> m_keys;       // of the rows held
    int m_pagesReceived = 0;    // with rows, since the list (re)started
    bool m_wholePages = true;
    bool m_complete = false;
};

template<typename Row, typename KeyOf>
QList<Row> PageCursor::takeNew(const QList<Row> &rows, KeyOf keyOf)
{
    QList<Row> fresh;
    for (const Row &row : rows) {
        if (holdKey(keyOf(row)))
            fresh.append(row);
    }
    return fresh;
}
