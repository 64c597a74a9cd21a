#include "PageCursor.h"

PageCursor::PageCursor(int pageSize)
    : m_pageSize(pageSize)
{
    Q_ASSERT(m_pageSize > 0);
}

void PageCursor::restart()
{
    m_pagesReceived = 0;
    m_wholePages = true;
    m_complete = false;
}

bool PageCursor::holdKey(const QString &key)
{
    if (key.isEmpty())
        return true;
    const qsizetype before = m_keys.size();
    m_keys.insert(key);
    return m_keys.size() > before;
}

void PageCursor::pageArrived(qsizetype pageRows, qsizetype rowsHeld, qsizetype total)
{
    // An empty page does not count: a later request asks for it again (the list may have grown into it).
    if (pageRows > 0)
        ++m_pagesReceived;
    const bool shortPage = pageRows < m_pageSize;
    if (pageRows > 0 && shortPage)
        m_wholePages = false;
    // An empty or short page ends the list whatever its total says; a page of rows held already does not.
    m_complete = shortPage || rowsHeld >= total;
}
