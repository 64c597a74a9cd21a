/*
 * Tests PagedListController, which asks a page callback for numbered pages and adds each answer's
 * rows above a trailing load-more row. From page sizes, totals, pulls, taps, searches and failures
 * it decides what to ask for next and what the load-more row shows. PagingFixture wires a
 * controller to a QStringListModel on a QListView, records each query, and turns scripted event
 * strings into controller calls or built service results. Data-driven tests replay these scripts
 * and compare the pages asked for, the rows shown and the load-more state. Other tests check
 * reloads, searches, banners, notices, pull timing and touch gestures.
 */
#include "CustomPullToRefresh.h"
#include "HelperViews.h"
#include "LastingOverlays.h"
#include "LoadingCell.h"
#include "NavigationController.h"
#include "PagedListController.h"
#include "Screen.h"
#include "ScreenProbes.h"
#include "SearchPromptAlert.h"
#include "Spinner.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TipAnimationView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <memory>

using LoadMoreTap = PagedListController::LoadMoreTap;
using SearchCancel = PagedListController::SearchCancel;
using LoadMoreState = PagedListController::LoadMoreState;

namespace {

// The model's last row; rows from pages are inserted before it, so it stays at the end.
const QString kLoadMore = QStringLiteral("load more");

// A 320 x 400 list whose model ends with the load-more row, on a screen, with its controller. The owner
// records each page asked for as "p<index>" (and " <search text>" when filtered). A page's rows are "row <n>",
// n counted from the first row of the page asked for, as a service pages them, less the rows the service's list
// gained at its top since ("row -1" is the first row gained); a row is its own key. Banners and notices stay up
// so a test can read them; animations are off.
struct PagingFixture
{
    explicit PagingFixture(PagedListController::Rules rules)
    {
        Screen::setAnimationsEnabled(false);
        // The search title and count format are set here over any value from rulesOf; banner tests
        // rely on "%1 in all".
        rules.searchTitle = QStringLiteral("Search");
        rules.countFormat = QStringLiteral("%1 in all");
        model.setStringList({kLoadMore});
        screen = new Screen;
        screen->resize(320, 400);
        list = new QListView(screen);
        list->setModel(&model);
        list->resize(320, 400);
        // The first callback records each query as "p<index>" plus the search text; the second
        // resets the model to the load-more row alone, for when the controller drops the rows it
        // shows.
        paging = new PagedListController(
            screen, list, rules,
            {[this](const PagedListController::PageQuery &query) {
                 lastQuery = query;
                 QString page = QStringLiteral("p%1").arg(query.pageIndex);
                 if (query.searchText)
                     page += QLatin1Char(' ') + *query.searchText;
                 asked << page;
                 sizes << query.pageSize;
             },
             [this] { model.setStringList({kLoadMore}); }});
    }

    // The navigation controller is reset first because it may own the screen; QPointer::data() is
    // then null, and deleting null does nothing.
    ~PagingFixture()
    {
        navigation.reset();
        delete screen.data();
        Screen::setAnimationsEnabled(true);
    }

    // The screen on top of a shown navigation controller.
    void showInNavigation()
    {
        // The root screen is owned by the navigation controller; the fixture's screen is pushed
        // without animation on top of it.
        navigation = std::make_unique<NavigationController>(new Screen);
        navigation->resize(320, 568);
        navigation->show();
        navigation->pushViewController(screen, false);
        QVERIFY(QTest::qWaitForWindowExposed(navigation.get()));
    }

    // The answer to the page asked for last: rows rows of a list of total.
    void arrive(int rows, int total)
    {
        ServiceRequest::Result<EasyUIDataGrid<QString>> result;
        result.value = EasyUIDataGrid<QString>{total, {}};
        // The first row number follows the service's paging less the rows gained: page 2 of size
        // 10 after one gain starts at row 9, repeating the row 9 already shown from page 1.
        const int first = (lastQuery.pageIndex - 1) * lastQuery.pageSize - gained;
        for (int row = first; row < first + rows; ++row)
            result.value->rows << QStringLiteral("row %1").arg(row);
        // take hands the controller an identity key function and an insert callback.
        take(result);
    }

    void fail()
    {
        ServiceRequest::Result<EasyUIDataGrid<QString>> result;
        // Only the failure is set; the result has no value.
        result.call.failure = ServiceCall::Failure::Transport;
        take(result);
    }

    void take(const ServiceRequest::Result<EasyUIDataGrid<QString>> &result)
    {
        // Rows are inserted at rowCount() − 1, just before the load-more row.
        paging->takePage(result, [](const QString &row) { return row; }, [this](const QStringList &rows) {
            const int at = model.rowCount() - 1;
            model.insertRows(at, int(rows.size()));
            for (int i = 0; i < rows.size(); ++i)
                model.setData(model.index(at + i), rows.at(i));
        });
    }

    // The rows on screen, without the load-more row.
    QStringList rowsShown() const { return model.stringList().mid(0, model.rowCount() - 1); }

    void search(const QString &text)
    {
        // The search prompt is reached through openSearch, then the search button is clicked with
        // the text filled in.
        paging->openSearch();
        paging->searchPrompt()->passwordField()->setText(text);
        paging->searchPrompt()->clickButton(SearchPromptAlert::kSearchIndex);
    }

    void cancelSearch()
    {
        paging->openSearch();
        paging->searchPrompt()->clickButton(SearchPromptAlert::kCancelIndex);
    }

    // "page 10 of 12", "failure", "pull down", "pull up", "tap", "search car", "cancel", "gain" (a row is added
    // at the top of the service's list).
    void run(const QString &event)
    {
        // Static, so the pattern is compiled once for all events.
        static const QRegularExpression page(QStringLiteral("^page (\\d+) of (\\d+)$"));
        if (const QRegularExpressionMatch match = page.match(event); match.hasMatch()) {
            // A page or failure with no request outstanding fails the row and names the event,
            // instead of passing a result the controller never asked for.
            QVERIFY2(paging->isLoading(), qPrintable(event + QStringLiteral(": no page was asked for")));
            arrive(match.captured(1).toInt(), match.captured(2).toInt());
        } else if (event == QLatin1String("failure")) {
            QVERIFY2(paging->isLoading(), "failure: no page was asked for");
            fail();
        } else if (event == QLatin1String("pull down")) {
            // Calls the pull-to-refresh delegate directly with the Top edge, without a gesture;
            // "pull up" uses Bottom.
            paging->customPullToRefreshShouldRefresh(paging->pullToRefresh(), CustomPullToRefresh::Top);
        } else if (event == QLatin1String("pull up")) {
            paging->customPullToRefreshShouldRefresh(paging->pullToRefresh(), CustomPullToRefresh::Bottom);
        } else if (event == QLatin1String("tap")) {
            paging->tapLoadMore();
        } else if (event.startsWith(QLatin1String("search "))) {
            // mid(7) drops "search " and keeps the query.
            search(event.mid(7));
        } else if (event == QLatin1String("cancel")) {
            cancelSearch();
        } else if (event == QLatin1String("gain")) {
            // A gain only moves the numbering of later answers in arrive; nothing is asked.
            ++gained;
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown event: ") + event));
        }
    }

    QString loadMoreText() const
    {
        LoadingCell *cell = paging->loadMoreCell();
        return cell ? cell->lbl()->text() : QString();
    }

    QStringList banners() const { return ScreenProbes::banners(list); }
    QStringList notices() const { return ScreenProbes::notices(screen); }

    // Presses in the middle of the list, moves through each offset from the press and releases at the last.
    void drag(const QList<QPoint> &path)
    {
        QWidget *viewport = list->viewport();
        // The press starts at (160, 100) in viewport coordinates; the steps are offsets from that
        // point.
        const QPointF start = viewport->mapToGlobal(QPointF(160, 100));
        auto send = [viewport](QEvent::Type type, const QPointF &global, Qt::MouseButtons buttons) {
            // Moves carry no changed button but report the held buttons; press and release report
            // the left button. Each event is sent straight to the viewport.
            QMouseEvent event(type, viewport->mapFromGlobal(global), global,
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (const QPoint &step : path)
            send(QEvent::MouseMove, start + step, Qt::LeftButton);
        // The release uses path.last(), so the path must not be empty.
        send(QEvent::MouseButtonRelease, start + path.last(), Qt::NoButton);
    }

    // Declared first, so it is constructed before the screen and destroyed after the destructor
    // body has deleted it.
    LastingOverlays overlays{LastingOverlays::Banners::Lasting};
    QStringListModel model;
    // A QPointer, so the destructor can tell whether the navigation controller has already deleted
    // the screen.
    QPointer<Screen> screen;
    QListView *list = nullptr;
    PagedListController *paging = nullptr;
    std::unique_ptr<NavigationController> navigation;
    QStringList asked;
    QList<int> sizes;
    int gained = 0;
    // Copied from each query, so arrive can number the rows of the latest answer.
    PagedListController::PageQuery lastQuery;
};

// The device list's rules and the account list's.
PagedListController::Rules rulesOf(int pageSize, LoadMoreTap tap, SearchCancel cancel, bool refreshKeepsSearch)
{
    PagedListController::Rules rules;
    rules.pageSize = pageSize;
    rules.loadMoreTap = tap;
    rules.searchCancel = cancel;
    rules.refreshKeepsSearch = refreshKeepsSearch;
    return rules;
}

QTestData &devices(const char *name)
{
    // Device rows: pages of 10, a tap loads more unless the list is complete, cancelling a search
    // restores the unfiltered list, and a refresh drops the search.
    return QTest::newRow(name) << 10 << LoadMoreTap::UnlessComplete << SearchCancel::RestoresUnfiltered << false;
}

QTestData &accounts(const char *name)
{
    // Account rows: pages of 20, a tap asks for more only after whole pages, cancelling a search
    // does nothing, and a refresh keeps the search.
    return QTest::newRow(name) << 20 << LoadMoreTap::WholePagesOnly << SearchCancel::Nothing << true;
}

} // namespace

class PagedListControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The list asks for page 1 when it opens; then the events happen in order.
    void rules_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<LoadMoreTap>("tap");
        QTest::addColumn<SearchCancel>("cancel");
        QTest::addColumn<bool>("refreshKeepsSearch");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<LoadMoreState>("state");

        // 10 + 2 rows reach the total of 12, so the list is complete and the last pull and tap ask
        // for nothing.
        devices("devices: pages until complete")
            << QStringList{"page 10 of 12", "pull up", "page 2 of 12", "pull up", "tap"} << QStringList{"p1", "p2"}
            << LoadMoreState::Complete;
        // 5 rows, fewer than the page size of 10, end the list even though 15 of 30 is short of
        // the total.
        devices("devices: a short page ends the list")
            << QStringList{"page 10 of 30", "pull up", "page 5 of 30", "pull up", "tap"} << QStringList{"p1", "p2"}
            << LoadMoreState::Complete;
        devices("devices: an empty page ends the list")
            << QStringList{"page 10 of 30", "tap", "page 0 of 30", "tap", "pull up"} << QStringList{"p1", "p2"}
            << LoadMoreState::Complete;
        // While page 1 is outstanding, no tap or pull asks for anything.
        devices("devices: nothing is asked twice while loading")
            << QStringList{"tap", "pull up", "pull down"} << QStringList{"p1"} << LoadMoreState::Loading;
        devices("devices: a failure offers to try again")
            << QStringList{"page 10 of 12", "tap", "failure"} << QStringList{"p1", "p2"} << LoadMoreState::Failed;
        devices("devices: a tap after a failure asks again")
            << QStringList{"page 10 of 12", "tap", "failure", "tap", "page 2 of 12"} << QStringList{"p1", "p2", "p2"}
            << LoadMoreState::Complete;
        // After a failed first page, a pull up asks for page 1 again.
        devices("devices: a failed first page, pulled up")
            << QStringList{"failure", "pull up"} << QStringList{"p1", "p1"} << LoadMoreState::Loading;
        devices("devices: a pull down starts over")
            << QStringList{"page 10 of 12", "pull up", "page 2 of 12", "pull down"} << QStringList{"p1", "p2", "p1"}
            << LoadMoreState::Loading;
        devices("devices: the search goes on to later pages")
            << QStringList{"page 10 of 12", "search car", "page 10 of 11", "pull up"}
            << QStringList{"p1", "p1 car", "p2 car"} << LoadMoreState::Loading;
        // Cancel restores the unfiltered list, so page 1 is asked for without the search text.
        devices("devices: a cancel brings the whole list back")
            << QStringList{"page 10 of 12", "search car", "page 1 of 1", "cancel"} << QStringList{"p1", "p1 car", "p1"}
            << LoadMoreState::Loading;
        // With no search to cancel, nothing is asked.
        devices("devices: a cancel on the plain list asks nothing")
            << QStringList{"page 10 of 12", "cancel"} << QStringList{"p1"} << LoadMoreState::More;
        devices("devices: a pull down ends the search")
            << QStringList{"search car", "page 1 of 1", "pull down"} << QStringList{"p1", "p1 car", "p1"}
            << LoadMoreState::Loading;

        // 20 of 20 is a whole page, so the tap asks for p2 even though the total is reached; the
        // empty answer then completes the list.
        accounts("accounts: a tap on whole pages asks even when complete")
            << QStringList{"page 20 of 20", "tap", "page 0 of 20"} << QStringList{"p1", "p2"}
            << LoadMoreState::Complete;
        // 8 rows are not a whole page of 20, so neither the tap nor the pull asks for anything.
        accounts("accounts: a tap on a part page asks nothing")
            << QStringList{"page 8 of 8", "tap", "pull up"} << QStringList{"p1"} << LoadMoreState::Complete;
        accounts("accounts: a short page ends the list, tapped or pulled")
            << QStringList{"page 15 of 40", "tap", "pull up"} << QStringList{"p1"} << LoadMoreState::Complete;
        // p1 holds rows 0–19; after the gain p2 starts at 20 − 1 = 19, so it brings 19 new rows
        // (39 in all, under 46). Being a whole page, it lets the tap ask for p3.
        accounts("accounts: a tap after a whole page that repeated a row")
            << QStringList{"page 20 of 45", "gain", "tap", "page 20 of 46", "tap"} << QStringList{"p1", "p2", "p3"}
            << LoadMoreState::Loading;
        // The row keeps saying "all loaded" while the tap's page is on its way.
        accounts("accounts: no rows fill whole pages")
            << QStringList{"failure", "pull down", "page 0 of 0", "tap"} << QStringList{"p1", "p1", "p1"}
            << LoadMoreState::Complete;
        // After p3 fails, the tap asks for p3 again rather than moving on.
        accounts("accounts: a tap after a failure asks the failed page again")
            << QStringList{"page 20 of 45", "gain", "tap", "page 20 of 46", "gain", "tap", "failure", "tap"}
            << QStringList{"p1", "p2", "p3", "p3"} << LoadMoreState::Loading;
        // The list was complete before the failed tap, so the pull up asks for nothing and the row
        // stays Failed.
        accounts("accounts: a failure on a complete list, pulled up")
            << QStringList{"page 20 of 20", "tap", "failure", "pull up"} << QStringList{"p1", "p2"}
            << LoadMoreState::Failed;
        // Cancel keeps the search, and because the refresh keeps it too, the pull down asks for
        // "p1 east".
        accounts("accounts: a cancel keeps the search, a pull down too")
            << QStringList{"page 8 of 8", "search east", "page 2 of 2", "cancel", "pull down"}
            << QStringList{"p1", "p1 east", "p1 east"} << LoadMoreState::Loading;
    }

    void rules()
    {
        QFETCH(int, pageSize);
        QFETCH(LoadMoreTap, tap);
        QFETCH(SearchCancel, cancel);
        QFETCH(bool, refreshKeepsSearch);
        QFETCH(QStringList, events);
        QFETCH(QStringList, asked);
        QFETCH(LoadMoreState, state);
        PagingFixture f(rulesOf(pageSize, tap, cancel, refreshKeepsSearch));

        // The fixture does not ask for the first page itself, so each test starts it explicitly.
        f.paging->loadNextPage();
        for (const QString &event : events) {
            f.run(event);
            // Stops at the first failed event, so later events do not pile up unrelated failures.
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(f.asked, asked);
        // Every query must carry the page size from the rules.
        QCOMPARE(f.sizes, QList<int>(asked.size(), pageSize));
        QCOMPARE(f.paging->loadMoreState(), state);
    }

    // The service's list may move while the user pages: a row added at its top brings a row held onto the next
    // page. Paging goes on after the last page received, each row once, until an empty or short page or the
    // total; a page of rows all held does not end the list. A reload counts its pages from 1 again.
    void aMovingListPagesToItsEnd_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("shown");
        QTest::addColumn<LoadMoreState>("state");
        // p1 gives rows 0–9; p2 starts at 9 (9 new), p3 at 18 (to 27), and p4 at 27 with 8 rows
        // (to 34), giving 35 rows. The short page completes the list, so the last pull asks for
        // nothing.
        QTest::newRow("a row gained before each page")
            << QStringList{"page 10 of 35", "gain", "pull up", "page 10 of 36", "gain", "pull up", "page 10 of 37",
                           "gain", "pull up", "page 8 of 38", "pull up"}
            << QStringList{"p1", "p2", "p3", "p4"} << 35 << LoadMoreState::Complete;
        // With 10 rows gained, p2 starts at 20 − 10 − 10 = 0, so every row is one already held;
        // the list goes on, and p3 from row 10 brings the count to 20.
        QTest::newRow("a whole page gained")
            << QStringList{"page 10 of 30", "gain", "gain", "gain", "gain", "gain", "gain", "gain", "gain", "gain",
                           "gain", "pull up", "page 10 of 40", "pull up", "page 10 of 40"}
            << QStringList{"p1", "p2", "p3"} << 20 << LoadMoreState::More;
        // The retried p3 is numbered with two gains, starting at 20 − 2 = 18 and running to row
        // 27, so 28 rows are shown.
        QTest::newRow("a failed page is asked again")
            << QStringList{"page 10 of 35", "gain", "pull up", "page 10 of 36", "gain", "pull up", "failure", "tap",
                           "page 10 of 37"}
            << QStringList{"p1", "p2", "p3", "p3"} << 28 << LoadMoreState::More;
        // 10 + 10 rows reach the total of 20, so the final pull asks for nothing.
        QTest::newRow("the total reached ends the list")
            << QStringList{"page 10 of 20", "pull up", "page 10 of 20", "pull up"} << QStringList{"p1", "p2"} << 20
            << LoadMoreState::Complete;
        // The answer to the reload replaces the 20 rows with its own 10; the pull up that follows
        // asks for p2 again.
        QTest::newRow("a pull down replaces the rows")
            << QStringList{"page 10 of 30", "pull up", "page 10 of 30", "pull down", "page 10 of 30", "pull up"}
            << QStringList{"p1", "p2", "p1", "p2"} << 10 << LoadMoreState::Loading;
        // The pull down clears the end reached by the short page, so paging goes on to 20 rows.
        QTest::newRow("a pull down after a short page")
            << QStringList{"page 10 of 30", "pull up", "page 5 of 30", "pull down", "page 10 of 30", "pull up",
                           "page 10 of 30"}
            << QStringList{"p1", "p2", "p1", "p2"} << 20 << LoadMoreState::More;
    }

    void aMovingListPagesToItsEnd()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, asked);
        QFETCH(int, shown);
        QFETCH(LoadMoreState, state);
        PagingFixture f(rulesOf(10, LoadMoreTap::UnlessComplete, SearchCancel::Nothing, false));
        f.paging->loadNextPage();
        for (const QString &event : events) {
            f.run(event);
            if (QTest::currentTestFailed())
                return;
        }
        QStringList expected;
        for (int row = 0; row < shown; ++row)
            expected << QStringLiteral("row %1").arg(row);
        // The rows must be exactly 0 to shown − 1, in order and each once, despite the repeated
        // rows in the answers.
        QCOMPARE(f.rowsShown(), expected);
        QCOMPARE(f.asked, asked);
        QCOMPARE(f.paging->loadMoreState(), state);
    }

    // A reload keeps the rows and the scroll position until its answer replaces them; a failed one keeps them
    // for good and the retry asks for the reload's page again. A search is another list: its rows go at once.
    void aReloadKeepsTheRowsUntilItsAnswer()
    {
        PagingFixture f(rulesOf(10, LoadMoreTap::UnlessComplete, SearchCancel::RestoresUnfiltered, false));
        // The screen is shown so the list lays out and its scroll bar gets a range.
        f.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.screen));
        f.paging->loadNextPage();
        for (const QString &event : QStringList{"page 10 of 40", "pull up", "page 10 of 40", "pull up", "page 10 of 40"})
            f.run(event);
        const QStringList held = f.rowsShown();
        QCOMPARE(held.size(), 30);
        QScrollBar *bar = f.list->verticalScrollBar();
        // Polled because the scroll range is set only once layout has run.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int position = bar->value();

        f.run("pull down");
        // A reload asks for page 1 while the 30 rows stay.
        QCOMPARE(f.asked.constLast(), QStringLiteral("p1"));
        QCOMPARE(f.loadMoreText(), Texts::text("LoadingText"));
        f.run("failure");
        QCOMPARE(f.loadMoreText(), Texts::text("LoadFailedTapToRetry"));
        // Lets any deferred layout or scrolling run, so a lost row or scroll position would show
        // in the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(f.rowsShown(), held);
        QCOMPARE(bar->value(), position);

        f.run("tap");
        // The retry asks for the reload's page 1 again, not for page 4.
        QCOMPARE(f.asked, (QStringList{"p1", "p2", "p3", "p1", "p1"}));
        QCOMPARE(f.rowsShown(), held);
        f.run("page 10 of 40");
        // The reload's answer replaces the 30 rows with its 10, which are the first 10 held
        // before.
        QCOMPARE(f.rowsShown(), held.mid(0, 10));
        QCOMPARE(f.paging->loadMoreState(), LoadMoreState::More);

        f.run("search car");
        // A search clears the rows at once, without waiting for its answer.
        QVERIFY(f.rowsShown().isEmpty());
        QCOMPARE(f.asked.constLast(), QStringLiteral("p1 car"));
    }

    // A pull down that drops the search changes the query: the search's rows go at once, and a failed page
    // does not bring them back. A pull down that keeps the search is a reload: its rows stay through a failure.
    void aPullDownOnASearch_data()
    {
        QTest::addColumn<bool>("refreshKeepsSearch");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("rowsStay");
        QTest::newRow("the search goes") << false << QStringList{"p1", "p1 car", "p1"} << false;
        QTest::newRow("the search stays") << true << QStringList{"p1", "p1 car", "p1 car"} << true;
    }

    void aPullDownOnASearch()
    {
        QFETCH(bool, refreshKeepsSearch);
        QFETCH(QStringList, asked);
        QFETCH(bool, rowsStay);
        PagingFixture f(rulesOf(10, LoadMoreTap::UnlessComplete, SearchCancel::RestoresUnfiltered, refreshKeepsSearch));
        f.paging->loadNextPage();
        for (const QString &event : QStringList{"page 10 of 12", "search car", "page 3 of 3"})
            f.run(event);
        const QStringList found = f.rowsShown();
        QCOMPARE(found.size(), 3);
        // Dropping the search clears its rows at once; keeping it leaves them up through the
        // failure.
        const QStringList after = rowsStay ? found : QStringList();

        f.run("pull down");
        QCOMPARE(f.rowsShown(), after);
        f.run("failure");
        QCOMPARE(f.rowsShown(), after);
        QCOMPARE(f.asked, asked);
        // The search is still shown only when the refresh keeps it.
        QCOMPARE(f.paging->isShowingSearch(), refreshKeepsSearch);
        QCOMPARE(f.paging->loadMoreState(), LoadMoreState::Failed);
    }

    // What each outcome shows: the count banner, the failure notice and the load-more row.
    void outcomeIsShown_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("banners");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("rowKey");
        QTest::addColumn<bool>("turning");
        QTest::addColumn<bool>("loadOver");
        const QStringList none;
        const QStringList badNetwork{Texts::text("bad_netword")};
        // With no event, page 1 is still on its way: the spinner turns and nothing else shows.
        QTest::newRow("on its way") << QString() << none << none << "LoadingText" << true << false;
        // The banner uses the count format with the total, and the more-to-come row does not count
        // as the end of the list.
        QTest::newRow("more to come") << "page 10 of 12" << QStringList{"12 in all"} << none << "PullToLoadMore"
                                      << false << false;
        QTest::newRow("all held") << "page 3 of 3" << QStringList{"3 in all"} << none << "AllLoaded" << false << true;
        QTest::newRow("empty page") << "page 0 of 0" << QStringList{"0 in all"} << none << "AllLoaded" << false
                                    << true;
        // A failure shows the network notice, no count banner, and a retry row.
        QTest::newRow("failure") << "failure" << none << badNetwork << "LoadFailedTapToRetry" << false << false;
    }

    void outcomeIsShown()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, banners);
        QFETCH(QStringList, notices);
        QFETCH(QString, rowKey);
        QFETCH(bool, turning);
        QFETCH(bool, loadOver);
        PagingFixture f(rulesOf(10, LoadMoreTap::UnlessComplete, SearchCancel::Nothing, false));
        f.paging->loadNextPage();
        if (!event.isEmpty())
            f.run(event);

        QCOMPARE(f.banners(), banners);
        QCOMPARE(f.notices(), notices);
        QVERIFY(!Texts::text(rowKey).isEmpty());
        QCOMPARE(f.loadMoreText(), Texts::text(rowKey));
        QCOMPARE(f.paging->loadMoreCell()->loading()->isAnimating(), turning);
        QCOMPARE(f.paging->isLoadOver(), loadOver);
        // The controller is still loading only in the row without an event.
        QCOMPARE(f.paging->isLoading(), event.isEmpty());
    }

    // A pull that asks for nothing is let go after the delay, not at once.
    void pullsThatAskForNothingLetGoLater_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("dy");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("pull down while loading") << QStringList{} << 60 << QStringList{"p1"};
        QTest::newRow("pull up while loading") << QStringList{} << -60 << QStringList{"p1"};
        QTest::newRow("pull up on a complete list") << QStringList{"page 3 of 3"} << -60 << QStringList{"p1"};
        QTest::newRow("pull down on a complete list") << QStringList{"page 3 of 3"} << 60 << QStringList{"p1", "p1"};
    }

    void pullsThatAskForNothingLetGoLater()
    {
        QFETCH(QStringList, before);
        QFETCH(int, dy);
        QFETCH(QStringList, asked);
        PagedListController::Rules rules = rulesOf(10, LoadMoreTap::UnlessComplete, SearchCancel::Nothing, false);
        // A 100 ms delay, so the test can check that the pull is not let go before it.
        rules.endPullDelay = std::chrono::milliseconds(100);
        PagingFixture f(rules);
        f.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.screen));
        f.paging->loadNextPage();
        for (const QString &event : before)
            f.run(event);

        QElapsedTimer clock;
        clock.start();
        // Three moves to dy: a positive dy drags downward and a negative one upward.
        f.drag({QPoint(0, dy / 6), QPoint(0, dy / 2), QPoint(0, dy)});
        QCOMPARE(f.asked, asked);
        // Right after the release the pull shows refreshing, even when it asked for nothing.
        QVERIFY(f.paging->pullToRefresh()->isRefreshing());
        if (asked.size() > 1)
            return;   // the list started over; its page ends the pull
        QTRY_VERIFY(!f.paging->pullToRefresh()->isRefreshing());
        // The pull must not be let go before the configured delay has passed.
        QVERIFY(clock.elapsed() >= 100);
        QCOMPARE(f.asked, asked);
    }

    void tapsAndSwipes()
    {
        PagingFixture f(rulesOf(10, LoadMoreTap::UnlessComplete, SearchCancel::Nothing, false));
        f.showInNavigation();
        f.paging->loadNextPage();
        // 10 of 12 leaves the row at "more", so the later click on the cell asks for p2.
        f.arrive(10, 12);
        QSignalSpy tapped(f.paging, &PagedListController::rowTapped);
        QWidget *viewport = f.list->viewport();

        QTest::mouseClick(viewport, Qt::LeftButton, {}, f.list->visualRect(f.model.index(1)).center());
        QCOMPARE(tapped.size(), 1);
        // rowTapped carries the row index as its first argument.
        QCOMPARE(tapped.constFirst().constFirst().toInt(), 1);

        // The load-more row is covered by its cell; a click on the cell is a tap on the row.
        QTest::mouseClick(f.paging->loadMoreCell(), Qt::LeftButton);
        // The click on the load-more cell asks for a page without emitting rowTapped.
        QCOMPARE(f.asked, (QStringList{"p1", "p2"}));
        QCOMPARE(tapped.size(), 1);

        // A swipe to the left is no tap and stays.
        const int y = f.list->visualRect(f.model.index(0)).center().y();
        // A swipe to the left, from x 250 to 120, neither taps the row nor leaves the screen.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(250, y));
        QTest::mouseMove(viewport, QPoint(200, y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(120, y));
        QCOMPARE(f.navigation->topViewController(), f.screen.data());

        // A swipe to the right across a row goes back without tapping it.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, y));
        // A swipe to the right from near the left edge pops the screen back to the root.
        QTest::mouseMove(viewport, QPoint(100, y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, y));
        QCOMPARE(f.navigation->viewControllers().size(), 1);
        // The swipe across a row does not count as a tap.
        QCOMPARE(tapped.size(), 1);
    }
};

VG_TEST(PagedListControllerTest)
#include "PagedListControllerTest.moc"
