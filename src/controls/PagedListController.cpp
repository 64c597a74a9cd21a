/*
 * Drives a list screen's paging through a PageCursor and three flags: loading, failed and a
 * pending reload. Requests leave through the owner's requestPage, and answers come back via
 * takePage. takePage calls beginPage and then pageArrived, or else pageFailed; every path redraws
 * the load-more row from loadMoreState(). Pulls, load-more taps, the search prompt and a right
 * swipe all end in loadNextPage, a restart of the pages, or going back. The model's last row
 * always hosts the load-more cell, so row counts leave it out.
 */
#include "PagedListController.h"

#include "ControlsLogging.h"
#include "CustomPullToRefresh.h"
#include "HelperViews.h"
#include "LoadingCell.h"
#include "NavigationController.h"
#include "Screen.h"
#include "SearchPromptAlert.h"
#include "SwipeRecognizer.h"
#include "Texts.h"
#include "TipAnimationView.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

PagedListController::PagedListController(Screen *screen, QAbstractItemView *list, const Rules &rules, Owner owner)
    : QObject(screen)
    , m_screen(screen)
    , m_list(list)
    , m_rules(rules)
    , m_owner(std::move(owner))
    , m_pull(new CustomPullToRefresh(list, this))
    , m_swipe(new SwipeRecognizer(screen))
    , m_cursor(rules.pageSize)
{
    // rowsShown() and the load-more row read the model from here on, so it must exist before the
    // controller does.
    Q_ASSERT(m_list->model());
    // Single-shot, and start() restarts a running timer. Several quick pulls therefore end the
    // pull once, endPullDelay after the last one.
    m_endPullTimer.setSingleShot(true);
    m_endPullTimer.setInterval(m_rules.endPullDelay);
    connect(&m_endPullTimer, &QTimer::timeout, m_pull, &CustomPullToRefresh::endRefresh);

    connect(m_swipe, &SwipeRecognizer::swiped, this, [this](SwipeRecognizer::Direction direction) {
        // A drag that moved the list is a pull, not a swipe.
        if (direction == SwipeRecognizer::Right && m_pull->pullDistance() == 0)
            goBack();
    });
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // A click that takeSwipeEndedPress() claims is dropped, so it neither loads nor emits
        // rowTapped.
        if (m_swipe->takeSwipeEndedPress())
            return;
        if (isLoadMoreRow(index.row()))
            tapLoadMore();
        else
            Q_EMIT rowTapped(index.row());
    });
    // The load-more row lays its text out for the list's width.
    m_list->installEventFilter(this);
    // Draws the row once at the start, so the list shows its state before any page is asked for.
    updateLoadMoreRow();
}

qsizetype PagedListController::rowsShown() const
{
    // The model's last row is the load-more row. qMax keeps an empty model at 0 rather than -1.
    return qMax(0, m_list->model()->rowCount() - 1);
}

qsizetype PagedListController::rowsHeld() const
{
    // 0 while m_replacing, because the rows on screen belong to the query being replaced.
    return m_replacing ? 0 : rowsShown();
}

SearchPromptAlert *PagedListController::searchPrompt() const
{
    return m_searchPrompt;
}

PagedListController::LoadMoreState PagedListController::loadMoreState() const
{
    // A failure is cleared by the next request. Complete wins over loading: a tap may ask again on a
    // complete list (WholePagesOnly), and the row keeps saying so.
    if (m_failed)
        return LoadMoreState::Failed;
    if (m_cursor.isComplete())
        return LoadMoreState::Complete;
    return m_loading ? LoadMoreState::Loading : LoadMoreState::More;
}

void PagedListController::loadNextPage()
{
    // The flags are set first so the row shows loading before the request goes out. The index
    // comes from the cursor, which a failure does not advance, so a failed page is asked for again
    // with the same index.
    m_loading = true;
    m_failed = false;
    updateLoadMoreRow();
    m_owner.requestPage(PageQuery{m_cursor.nextPageIndex(), m_rules.pageSize, m_searchText});
}

void PagedListController::refresh()
{
    Q_EMIT refreshStarted();
    // Dropping the filter is another query: the search's rows go at once, as for any other query.
    if (!m_rules.refreshKeepsSearch && m_searchText) {
        clearSearch();
        startOver();
        return;
    }
    reload();
}

void PagedListController::reload()
{
    // The rows stay on screen and beginPage drops them when the next answer arrives. A failure
    // leaves m_replacing set, so they survive until a later answer.
    m_replacing = true;
    restartPages();
}

void PagedListController::startOver()
{
    dropRows();
    restartPages();
}

void PagedListController::restartPages()
{
    m_cursor.restart();
    m_loading = false;
    m_failed = false;
    loadNextPage();
}

void PagedListController::dropRows()
{
    // The owner empties the model first. The keys are then forgotten so the next answer's rows all
    // count as new. m_replacing is cleared so a pending reload drops nothing twice.
    m_owner.clearRows();
    m_cursor.forgetRows();
    m_replacing = false;
}

void PagedListController::clearSearch()
{
    m_searchText.reset();
    m_showingSearch = false;
}

void PagedListController::beginPage()
{
    if (m_replacing)
        dropRows();
}

void PagedListController::pageArrived(qsizetype pageRows, qsizetype total)
{
    m_loading = false;
    m_failed = false;
    // Runs after append, so rowsHeld includes this page. With total 10, a full page of 10 that
    // brings the held rows to 10 still completes the list.
    m_cursor.pageArrived(pageRows, rowsHeld(), total);
    if (!m_rules.countFormat.isEmpty())
        TipAnimationView::showOn(m_list, m_rules.countFormat.arg(total));
    updateLoadMoreRow();
    // Ends any pull that asked for this page, with no delay.
    m_pull->endRefresh();
}

void PagedListController::pageFailed(const QString &reason)
{
    qCDebug(lcControls) << "page failed:" << reason;
    m_loading = false;
    m_failed = true;
    if (m_rules.failureNotice)
        Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), m_screen);
    updateLoadMoreRow();
    m_pull->endRefresh();
}

void PagedListController::tapLoadMore()
{
    if (m_loading)
        return;
    // With WholePagesOnly, an empty page completes the list but leaves wholePages true. Pages of
    // 10, 10 and then 0 still let a tap ask for page 3 again.
    const bool byRule = m_rules.loadMoreTap == LoadMoreTap::UnlessComplete
                            ? !m_cursor.isComplete()
                            : m_cursor.wholePages();
    if (m_failed || byRule)
        loadNextPage();
}

void PagedListController::customPullToRefreshShouldRefresh(CustomPullToRefresh *, int direction)
{
    // A pull made while a page is on its way asks for nothing; it is let go after endPullDelay.
    if (m_loading) {
        endPull();
        return;
    }
    // A bottom pull on a complete list is only let go; any other bottom pull asks for the next
    // page.
    if (direction == CustomPullToRefresh::Top)
        refresh();
    else if (direction == CustomPullToRefresh::Bottom && m_cursor.isComplete())
        endPull();
    else if (direction == CustomPullToRefresh::Bottom)
        loadNextPage();
}

void PagedListController::endPull()
{
    m_endPullTimer.start();
}

void PagedListController::openSearch()
{
    auto *prompt = new SearchPromptAlert(m_rules.searchTitle, QString(), m_screen);
    // The prompt may sit over the window after the list is gone.
    const QPointer<SearchPromptAlert> weakPrompt(prompt);
    const QPointer<PagedListController> self(this);
    // Both pointers are checked because either object may be gone by the time the prompt calls
    // back.
    prompt->setOnCorrectPassword([self, weakPrompt] {
        if (self && weakPrompt)
            self->acceptSearch(weakPrompt->passwordField()->text());
    });
    // With SearchCancel::Nothing no dismissal handler is set, so a cancel leaves the filter and
    // the rows as they are.
    if (m_rules.searchCancel == SearchCancel::RestoresUnfiltered) {
        prompt->setOnDismissalWithoutPassword([self] {
            if (self)
                self->cancelSearch();
        });
    }
    m_searchPrompt = prompt;
    prompt->show();
}

void PagedListController::acceptSearch(const QString &text)
{
    // The text is stored before startOver so that loadNextPage's query carries it.
    m_searchText = text;
    m_showingSearch = true;
    Q_EMIT searchAccepted(text);
    startOver();
}

void PagedListController::cancelSearch()
{
    // Read before clearSearch resets it. Only a result on screen needs the unfiltered list; a
    // cancel with no search shown asks for nothing.
    const bool wasShowing = m_showingSearch;
    clearSearch();
    if (wasShowing)
        startOver();
    Q_EMIT searchCancelled();
}

void PagedListController::goBack()
{
    if (NavigationController *navigation = m_screen->navigationController())
        navigation->popViewControllerAnimated(true);
}

LoadingCell *PagedListController::loadMoreCell() const
{
    // Null when the last row hosts no widget, or a widget that is not a LoadingCell.
    return qobject_cast<LoadingCell *>(m_list->indexWidget(m_list->model()->index(loadMoreRow(), 0)));
}

void PagedListController::updateLoadMoreRow()
{
    const LoadMoreState state = loadMoreState();
    LoadingCell *cell =
        Helper::getLoadMoreCell(m_list, Texts::text(QStringLiteral("LoadingText")), state == LoadMoreState::Loading,
                                state == LoadMoreState::Complete, Qt::gray, m_rules.loadMoreHeight);
    // The empty text replaces the complete wording only when no row is shown and emptyText is set.
    const bool showsEmpty = state == LoadMoreState::Complete && rowsShown() == 0 && !m_rules.emptyText.isEmpty();
    if (state == LoadMoreState::Failed || showsEmpty) {
        QLabel *label = cell->lbl();
        label->setText(showsEmpty ? m_rules.emptyText : Texts::text(QStringLiteral("LoadFailedTapToRetry")));
        label->adjustSize();
        QRect centred = label->geometry();
        // Re-centred because the new text changes the label's width.
        centred.moveCenter(cell->rect().center());
        label->setGeometry(centred);
    }
    const QModelIndex last = m_list->model()->index(loadMoreRow(), 0);
    // Only a different widget is set, since setIndexWidget deletes the widget it replaces.
    if (m_list->indexWidget(last) != cell)
        m_list->setIndexWidget(last, cell);
}

bool PagedListController::eventFilter(QObject *watched, QEvent *event)
{
    // A resize re-lays the row for the new width, and the event still goes on to the list.
    if (watched == m_list && event->type() == QEvent::Resize)
        updateLoadMoreRow();
    return QObject::eventFilter(watched, event);
}
