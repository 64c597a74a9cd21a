/*
 * Tests how the device list and the account list handle page requests that fail. An unreadable
 * answer to a next-page request must count as a failure that can be retried. A failed pull down
 * must keep or drop the shown rows depending on whether it started a new query. PagedScreenFixture
 * pushes the chosen list over a plain Screen and binds the list's operation name, count text, page
 * size and total through a template, so both lists run the same steps. pagesAsked reads the
 * PageIndex of every recorded request for that operation, which lets the tests check which pages
 * were fetched and how often.
 */
#include "CustomPullToRefresh.h"
#include "DeviceListVC.h"
#include "DeviceScreensSession.h"
#include "LastingOverlays.h"
#include "LoadingCell.h"
#include "PagedListController.h"
#include "ScreenHost.h"
#include "ScreenProbes.h"
#include "SearchPromptAlert.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "UsersVC.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// One of the two paged lists on the simulator, pushed on a navigation controller in the window: the device
// list of "demo" (12 devices: pages of 10 and 2) or the account list of "dealer" with extra end users (33:
// pages of 20 and 13). Banners and notices stay up so a test can read them.
struct PagedScreenFixture
{
    // devices is declared before session, so its value is set by the time session's initializer
    // reads it.
    explicit PagedScreenFixture(const QString &list)
        : devices(list == QLatin1String("devices"))
        , session(devices ? QStringLiteral("demo") : QStringLiteral("dealer"))
    {
        if (devices)
            return;
        // 25 extra end users named extra-00 to extra-24 under "dealer", which brings the account
        // list to its 33 rows.
        for (int i = 0; i < 25; ++i) {
            DemoData::Account account;
            account.LoginName = QStringLiteral("extra-%1").arg(i, 2, 10, QLatin1Char('0'));
            account.Password = QStringLiteral("secret");
            account.ParLoginName = QStringLiteral("dealer");
            account.UserType = 4;
            session.sim().data().setAccount(account);
        }
    }

    ~PagedScreenFixture()
    {
        // Clears the Set-Cookie header on the shared client, so the next test starts without this
        // session's cookie.
        ServiceClient::sharedClient().setHeader("Set-Cookie", std::nullopt);
    }

    void open()
    {
        // A plain root Screen, so the list is pushed rather than being the root.
        host.open(new Screen);
        if (devices) {
            auto *list = new DeviceListVC;
            bind(list, QStringLiteral("GetDeviceList"), QStringLiteral("get_device_count"), 10, 12);
        } else {
            auto *list = new UsersVC;
            bind(list, QStringLiteral("GetUserList"), QStringLiteral("get_user_count"), 20, 33);
        }
        // Pushed after bind, which is what sets screen.
        host.push(screen);
    }

    // Works for both list types because both expose tableView, paging and didSelectRow. selectRow
    // captures the raw list pointer.
    template<typename List>
    void bind(List *list, const QString &op, const QString &countKey, int first, int all)
    {
        screen = list;
        table = list->tableView();
        paging = list->paging();
        selectRow = [list](int row) { list->didSelectRow(row); };
        operation = op;
        countFormat = Texts::text(countKey);
        firstPage = first;
        total = all;
    }

    QList<int> pagesAsked()
    {
        // The two operations name their options member with different case.
        const QString member = devices ? QStringLiteral("Opt") : QStringLiteral("opt");
        QList<int> pages;
        for (const RecordedRequest &request : session.sim().requestsFor(operation))
            pages << DeviceScreensSession::opt(request, member).value(QStringLiteral("PageIndex")).toInt();
        return pages;
    }

    QStringList banners() const { return ScreenProbes::banners(table); }
    QStringList notices() const { return ScreenProbes::notices(screen); }

    QString loadMoreText() const
    {
        LoadingCell *cell = paging->loadMoreCell();
        // Empty when the list shows no load-more cell.
        return cell ? cell->lbl()->text() : QString();
    }

    bool devices;
    DeviceScreensSession session;
    LastingOverlays overlays{LastingOverlays::Banners::Lasting};
    ScreenHost host;
    QPointer<Screen> screen;
    QListView *table = nullptr;
    PagedListController *paging = nullptr;
    std::function<void(int row)> selectRow;
    QString operation;
    QString countFormat;
    int firstPage = 0;
    int total = 0;
};

} // namespace

class PagedListFaultsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An answer that cannot be read is a failure, not an empty page: the rows stay, no "0 in all" banner, the
    // failure notice shows and the load-more row offers to try again, which then brings the page.
    void anUnreadablePageIsAFailure_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<SimFault>("fault");
        // Four malformed answers crossed with the two lists make eight rows.
        const QList<std::pair<const char *, SimFault>> faults{
            {"HTML page, status 200", SimFault::html()},
            {"\"d\" null", SimFault::nullD()},
            {"not JSON", SimFault::nonJson()},
            {"JSON cut off", SimFault::status(200, R"({"d":{"total":12,"rows":[{"Serialnumber":)")},
        };
        for (const QString &list : {QStringLiteral("devices"), QStringLiteral("accounts")}) {
            for (const auto &[name, fault] : faults)
                QTest::addRow("%s, %s", qPrintable(list), name) << list << fault;
        }
    }

    void anUnreadablePageIsAFailure()
    {
        QFETCH(QString, list);
        QFETCH(SimFault, fault);
        PagedScreenFixture f(list);
        f.open();
        QTRY_COMPARE(f.paging->rowsHeld(), f.firstPage);
        QTRY_VERIFY(DeviceScreensSession::idle());
        // The count banner fills the list's count format with the total, for example 12 for the
        // devices.
        const QStringList firstBanner{f.countFormat.arg(f.total)};
        QCOMPARE(f.banners(), firstBanner);

        // The fault applies to the next single request for the operation only, so the retry gets a
        // normal answer.
        f.session.sim().scriptFault(f.operation, fault, 1);
        // A bottom pull asks for page 2, which gets the scripted fault.
        f.paging->customPullToRefreshShouldRefresh(f.paging->pullToRefresh(), CustomPullToRefresh::Bottom);
        QTRY_COMPARE(f.pagesAsked().size(), 2);
        QTRY_VERIFY(!f.paging->isLoading());
        QTRY_VERIFY(DeviceScreensSession::idle());

        QCOMPARE(f.notices(), QStringList{Texts::text("bad_netword")});
        QCOMPARE(f.paging->rowsHeld(), f.firstPage);
        QCOMPARE(f.banners(), firstBanner);
        QVERIFY(!f.paging->isLoadOver());
        QCOMPARE(f.loadMoreText(), Texts::text("LoadFailedTapToRetry"));

        // Tapping the load-more row retries page 2, now unfaulted, and brings the rest of the
        // rows.
        f.selectRow(f.paging->loadMoreRow());
        QTRY_COMPARE(f.paging->rowsHeld(), f.total);
        QCOMPARE(f.pagesAsked(), (QList<int>{1, 2, 2}));
        QVERIFY(f.paging->isLoadOver());
        QCOMPARE(f.loadMoreText(), Texts::text("AllLoaded"));
    }

    // A pull down on the device list ends a search: another query, so the search's rows go at once and a failed
    // page leaves the list empty. Any other pull down reloads the same query (the account list keeps its
    // search): its rows stay through a failure.
    void aFailedPullDown_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("rowsStay");
        QTest::newRow("devices, a search shown") << "devices" << "car" << false;
        QTest::newRow("devices, the whole list") << "devices" << QString() << true;
        QTest::newRow("accounts, a search shown") << "accounts" << "east" << true;
        QTest::newRow("accounts, the whole list") << "accounts" << QString() << true;
    }

    void aFailedPullDown()
    {
        QFETCH(QString, list);
        QFETCH(QString, search);
        QFETCH(bool, rowsStay);
        PagedScreenFixture f(list);
        f.open();
        QTRY_COMPARE(f.paging->rowsHeld(), f.firstPage);
        if (!search.isEmpty()) {
            // A search goes through the prompt, whose password field carries the search text, and
            // costs a second request.
            f.paging->openSearch();
            f.paging->searchPrompt()->passwordField()->setText(search);
            f.paging->searchPrompt()->clickButton(SearchPromptAlert::kSearchIndex);
            QTRY_COMPARE(f.pagesAsked().size(), 2);
            QTRY_VERIFY(!f.paging->isLoading());
        }
        const qsizetype shown = f.paging->rowsShown();
        QVERIFY(shown > 0);
        // Rows expected after the failed pull: all those shown, or none when the pull starts a new
        // query.
        const qsizetype after = rowsStay ? shown : 0;

        f.session.sim().scriptFault(f.operation, SimFault::status(500), 1);
        // Counted before the pull, so the next check waits for exactly one more request.
        const qsizetype asked = f.pagesAsked().size();
        f.paging->customPullToRefreshShouldRefresh(f.paging->pullToRefresh(), CustomPullToRefresh::Top);
        // Checked right after the pull and before any answer, so the device search's rows must
        // clear immediately.
        QCOMPARE(f.paging->rowsShown(), after);
        QTRY_COMPARE(f.pagesAsked().size(), asked + 1);
        QTRY_VERIFY(!f.paging->isLoading());
        QCOMPARE(f.paging->rowsShown(), after);
        QCOMPARE(f.loadMoreText(), Texts::text("LoadFailedTapToRetry"));
        // The search stays shown only where the pull repeated the same query and a search was
        // active, which here means the account list.
        QCOMPARE(f.paging->isShowingSearch(), rowsStay && !search.isEmpty());
    }
};

VG_TEST(PagedListFaultsTest)
#include "PagedListFaultsTest.moc"
