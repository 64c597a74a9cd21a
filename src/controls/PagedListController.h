#pragma once

#include "CustomPullToRefreshDelegate.h"
#include "EasyUIDataGrid.h"
#include "PageCursor.h"
#include "ServiceRequest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class CustomPullToRefresh;
class LoadingCell;
class QAbstractItemView;
class Screen;
class SearchPromptAlert;
class SwipeRecognizer;

// The paging of a list screen: which page comes next, whether one is on its way, whether the list is
// complete, the pulls at both ends, the load-more row, the search prompt and the swipe back. The screen
// fetches the pages and keeps the rows; every page's answer goes through takePage().
//
// The list's model ends with the load-more row. Which page comes next, which rows of a page are new and when the
// list ends is the PageCursor's rule; a failed page is asked for again as the same page.
//
// A reload (page 1 of the same query) keeps the rows and the scroll position on screen until its answer
// replaces them; when it fails they stay. A new query (a search, another type, a pull down that drops the
// filter) drops them at once.
class PagedListController : public QObject, public CustomPullToRefreshDelegate
{
    Q_OBJECT
public:
    // What a tap on the load-more row does. It never asks while a page is on its way, and after a failure it
    // always asks again (the row offers that).
    enum class LoadMoreTap {
        UnlessComplete,   // asks for the next page unless the list is complete
        WholePagesOnly,   // asks when every page received was whole (none included), complete or not
    };
    Q_ENUM(LoadMoreTap)

    enum class SearchCancel {
        Nothing,              // the list and its filter stay
        RestoresUnfiltered,   // the filter goes; a search result shown gives way to the whole list
    };
    Q_ENUM(SearchCancel)

    enum class LoadMoreState { More, Loading, Complete, Failed };
    Q_ENUM(LoadMoreState)

    struct Rules
    {
        int pageSize = 10;
        LoadMoreTap loadMoreTap = LoadMoreTap::UnlessComplete;
        SearchCancel searchCancel = SearchCancel::Nothing;
        bool refreshKeepsSearch = false;                 // a refresh (pull down) keeps the filter
        qreal loadMoreHeight = 44;                       // the load-more row's own height
        std::chrono::milliseconds endPullDelay{600};     // a pull that asks for nothing lets go this much later
        QString searchTitle;                             // the search prompt's title
        QString countFormat;                             // banner after each page, "%1" the total; none if empty
        QString emptyText;                               // the load-more row of a complete, empty list; none if empty
        bool failureNotice = true;                       // a failed page says "bad_netword"
    };

    struct PageQuery
    {
        int pageIndex = 1;
        int pageSize = 0;
        std::optional<QString> searchText;
    };

    // What the controller needs of its screen.
    struct Owner
    {
        // Fetch the page and hand its answer to takePage().
        std::function<void(const PageQuery &query)> requestPage;
        // Drop every row: a new query starts, or a reload's first page is about to go in.
        std::function<void()> clearRows;
    };

    // list must have its model already; the controller belongs to screen.
    PagedListController(Screen *screen, QAbstractItemView *list, const Rules &rules, Owner owner);

    void loadNextPage();
    // A reload from page 1; when the rules do not keep the filter, a search shown gives way to the whole list
    // started over.
    void refresh();
    // From page 1 again with the filter as it is; the rows stay on screen until the answer replaces them.
    void reload();
    // From page 1 of another query; the rows go at once.
    void startOver();
    // Drops the filter and asks for nothing.
    void clearSearch();
    void openSearch();
    void tapLoadMore();
    void goBack();

    // Takes the answer of the page asked for last. A page: the rows of a reload give way, the rows whose key
    // (keyOf(row), a text) is not held yet go to append(QList<Row>) in answer order, and the list is complete
    // when the page was empty or short or the rows held reach its total. A row without a key is always new. A
    // failure (transport, status, deadline or an unreadable answer): the rows stay and the load-more row offers
    // to try again.
    // True for a page.
    template<typename Row, typename KeyOf, typename Append>
    bool takePage(const ServiceRequest::Result<EasyUIDataGrid<Row>> &result, KeyOf keyOf, Append append);

    void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction) override;

    bool isLoading() const { return m_loading; }
    // No further page is asked for by a pull up.
    bool isLoadOver() const { return m_cursor.isComplete(); }
    LoadMoreState loadMoreState() const;
    std::optional<QString> searchText() const { return m_searchText; }
    // A search result is shown (a search was accepted and not yet ended).
    bool isShowingSearch() const { return m_showingSearch; }
    // The rows the next page follows: none while a reload's rows wait to be replaced.
    qsizetype rowsHeld() const;
    // The rows on screen before the load-more row.
    qsizetype rowsShown() const;
    int loadMoreRow() const { return int(rowsShown()); }
    bool isLoadMoreRow(int row) const { return row == loadMoreRow(); }
    const Rules &rules() const { return m_rules; }
    CustomPullToRefresh *pullToRefresh() const { return m_pull; }
    SearchPromptAlert *searchPrompt() const;
    LoadingCell *loadMoreCell() const;

Q_SIGNALS:
    // A tap on a row other than the load-more row.
    void rowTapped(int row);
    void refreshStarted();
    // The search prompt closed with text; the list is starting over with it.
    void searchAccepted(const QString &text);
    // The search prompt was cancelled (only with SearchCancel::RestoresUnfiltered).
    void searchCancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginPage();
    void pageArrived(qsizetype pageRows, qsizetype total);
    // Asks for page 1, the page count started again.
    void restartPages();
    void pageFailed(const QString &reason);
    void dropRows();
    void acceptSearch(const QString &text);
    void cancelSearch();
    void endPull();
    void updateLoadMoreRow();

    Screen *m_screen;
    QAbstractItemView *m_list;
    Rules m_rules;
    Owner m_owner;
    CustomPullToRefresh *m_pull;
    SwipeRecognizer *m_swipe;
    QPointer<SearchPromptAlert> m_searchPrompt;
    QTimer m_endPullTimer;

    std::optional<QString> m_searchText;
    PageCursor m_cursor;
    bool m_showingSearch = false;
    bool m_loading = false;
    bool m_failed = false;
    bool m_replacing = false;       // the rows on screen wait for a reload's first page
};

template<typename Row, typename KeyOf, typename Append>
bool PagedListController::takePage(const ServiceRequest::Result<EasyUIDataGrid<Row>> &result, KeyOf keyOf,
                                   Append append)
{
    if (!result.ok()) {
        pageFailed(result.call.errorText);
        return false;
    }
    beginPage();
    const QList<Row> fresh = m_cursor.takeNew(result.value->rows, keyOf);
    if (!fresh.isEmpty())
        append(fresh);
    pageArrived(result.value->rows.size(), result.value->total);
    return true;
}
