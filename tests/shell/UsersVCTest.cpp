/*
 * Tests for the account list screen against the simulator's demo data. Each case builds a
 * UsersFixture logged in as dealer, optionally adds end users below the dealer, and pushes a
 * UsersVC above a plain screen. The fixture then reads back the opt object the screen sent with
 * each GetUserList request. Cases cover paging by 20 and the load-more row's states, delayed,
 * stale and failed answers, search by user name, switching the type segment, and opening an
 * account's details. Answers arrive asynchronously, so checks wait on isLoading, the list size or
 * the request count before reading.
 */
#include "CustomPullToRefresh.h"
#include "DeviceScreensSession.h"
#include "LastingOverlays.h"
#include "LoadingCell.h"
#include "ScreenHost.h"
#include "ScreenProbes.h"
#include "SearchPromptAlert.h"
#include "SegmentedControl.h"
#include "SimMovingList.h"
#include "Spinner.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "UserInfoVC.h"
#include "UserListModel.h"
#include "UsersVC.h"
#include "WaitingOverlay.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Operation the list screen calls; every opt() and scriptFault here is keyed by it.
const QString kList = QStringLiteral("GetUserList");

// The dealer's end users (type 4) in the demo data, its own and those further down.
constexpr int kDemoFinalUsers = 8;

// The account list of the demo dealer pushed on a navigation controller in the window. Extra end users
// below the dealer make longer lists; notices and banners stay up so a test can read them.
struct UsersFixture
{
    // Adds extraFinalUsers end users directly under the dealer, named with a two-digit zero-padded
    // index (extra-00, extra-07, extra-12 …), so lists can run past one page of 20.
    explicit UsersFixture(int extraFinalUsers = 0)
        : session(QStringLiteral("dealer"))
    {
        for (int i = 0; i < extraFinalUsers; ++i) {
            DemoData::Account account;
            account.LoginName = QStringLiteral("extra-%1").arg(i, 2, 10, QLatin1Char('0'));
            account.Password = QStringLiteral("secret");
            account.UserName = QStringLiteral("Extra %1").arg(i);
            account.ParLoginName = QStringLiteral("dealer");
            account.UserType = 4;
            session.sim().data().setAccount(account);
        }
    }

    // The list screen puts a Set-Cookie header on the shared client, and it would otherwise carry
    // into the next test.
    ~UsersFixture()
    {
        ServiceClient::sharedClient().setHeader("Set-Cookie", std::nullopt);
    }

    // A plain screen goes underneath so a pop or a swipe has a screen to return to; pushing the
    // list starts its first request.
    void open()
    {
        host.open(new Screen);
        users = new UsersVC;
        host.push(users);
    }

    // Decodes the opt object of every GetUserList request recorded so far, in recorded order. It
    // is re-read on each call, so QTRY_COMPARE on its size polls the simulator.
    QList<QJsonObject> opts()
    {
        QList<QJsonObject> all;
        for (const RecordedRequest &request : session.sim().requestsFor(kList))
            all << DeviceScreensSession::opt(request, QStringLiteral("opt"));
        return all;
    }

    // Looks up the index widget on the model's load-more row; null when no LoadingCell is set
    // there.
    LoadingCell *loadMoreCell() const
    {
        const QModelIndex last = users->model()->index(users->model()->loadMoreRow());
        return qobject_cast<LoadingCell *>(users->tableView()->indexWidget(last));
    }

    // Empty when there is no cell, so a text comparison fails instead of dereferencing null.
    QString loadMoreText() const
    {
        LoadingCell *cell = loadMoreCell();
        return cell ? cell->lbl()->text() : QString();
    }

    // Goes through the screen's own row handler, as a tap on the load-more row would.
    void tapLoadMore() { users->didSelectRow(users->model()->loadMoreRow()); }

    // Opens the search prompt, types into its field and presses search. A failed QVERIFY returns
    // from this helper only, so callers go on to check the requests that follow.
    void search(const QString &text)
    {
        users->searchItem()->click();
        QVERIFY(users->searchPrompt());
        users->searchPrompt()->passwordField()->setText(text);
        users->searchPrompt()->clickButton(SearchPromptAlert::kSearchIndex);
    }

    DeviceScreensSession session;
    // Banners stay up as well as notices, so the count tip in the table can still be read.
    LastingOverlays overlays{LastingOverlays::Banners::Lasting};
    ScreenHost host;
    QPointer<UsersVC> users;
};

} // namespace

class UsersVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first request asks for page 1 of 20, type 4 below the dealer with IncludLow true and no
    // name filters; the fourth segment is selected to match.
    void opensOnTheFirstPageOfEndUsers()
    {
        UsersFixture f;
        f.open();
        // The overlay and the loading flag are set synchronously when the screen is pushed, before
        // any answer arrives.
        QVERIFY(f.users->hud() && f.users->hud()->isShowing());
        QVERIFY(f.users->isLoading());

        QTRY_COMPARE(f.opts().size(), 1);
        const QJsonObject expected{
            {QStringLiteral("ParLoginName"), QStringLiteral("dealer")},
            {QStringLiteral("IncludLow"), true},
            {QStringLiteral("PageIndex"), 1},
            {QStringLiteral("PageSize"), 20},
            {QStringLiteral("UserType"), 4},
            {QStringLiteral("LoginName"), QJsonValue::Null},
            {QStringLiteral("UserName"), QJsonValue::Null},
        };
        QCOMPARE(f.opts().constFirst(), expected);
        QCOMPARE(f.users->segment_Catalog()->selectedSegmentIndex(), 3);
        QCOMPARE(f.users->segment_Catalog()->titleForSegment(3), Texts::text(QStringLiteral("final_user")));

        // Eight end users, including those below the dealer's shops, fit in one page, so the list
        // is over and the load-more row reads as all loaded.
        QTRY_COMPARE(f.users->users().size(), kDemoFinalUsers);
        QVERIFY(f.users->users().contains(QStringLiteral("demo")));
        QVERIFY(f.users->users().contains(QStringLiteral("alpha-driver")));   // below a shop of the dealer
        QVERIFY(f.users->isLoadOver());
        QVERIFY(!f.users->isLoading());
        QTRY_VERIFY(!f.users->hud()->isShowing());
        QCOMPARE(f.loadMoreText(), Texts::text(QStringLiteral("AllLoaded")));
        // The tip inside the table shows the count through the get_user_count text with its
        // placeholder filled.
        auto *tip = f.users->tableView()->findChild<TipAnimationView *>();
        QVERIFY(tip);
        QCOMPARE(tip->lblTitle()->text(), Texts::text(QStringLiteral("get_user_count")).arg(kDemoFinalUsers));
    }

    void theListSendsTheCookieAlsoAsSetCookie()
    {
        UsersFixture f;
        f.open();
        QTRY_COMPARE(f.users->users().size(), kDemoFinalUsers);
        // The first request carries the session cookie both as Cookie and as Set-Cookie.
        const RecordedRequest first = f.session.sim().requestsFor(kList).constFirst();
        QCOMPARE(QString::fromUtf8(first.header("Cookie")), f.session.cookie());
        QCOMPARE(QString::fromUtf8(first.header("Set-Cookie")), f.session.cookie());

        // It stays on the shared client for later requests (a detail screen here) ...
        f.users->didSelectRow(0);
        QTRY_COMPARE(f.session.sim().requestsFor(QStringLiteral("GetUserInfo")).size(), 1);
        QCOMPARE(QString::fromUtf8(f.session.sim().requestsFor(QStringLiteral("GetUserInfo")).constFirst().header(
                     "Set-Cookie")),
                 f.session.cookie());

        // ... until logout clears the session headers.
        UsersVC::clearSessionHeaders(ServiceClient::sharedClient());
        // Clearing removes Set-Cookie altogether but leaves Cookie present and empty.
        QCOMPARE(ServiceClient::sharedClient().header("Set-Cookie"), std::nullopt);
        QCOMPARE(ServiceClient::sharedClient().header("Cookie"), std::optional<QString>(QString()));
    }

    // 20 names held with a total of 20: the tap still asks for page 2, whose empty answer ends the list.
    void aTapOnTheLoadMoreRowOfWholePagesAsksAgain()
    {
        // Twelve extra plus eight demo end users make exactly one whole page of 20.
        UsersFixture f(20 - kDemoFinalUsers);
        f.open();
        QTRY_COMPARE(f.users->users().size(), 20);
        // The list already counts as over, yet a tap after a whole page still asks for page 2.
        QVERIFY(f.users->isLoadOver());

        f.tapLoadMore();
        QTRY_COMPARE(f.opts().size(), 2);
        QCOMPARE(f.opts().at(1).value(QStringLiteral("PageIndex")).toInt(), 2);
        QTRY_VERIFY(!f.users->isLoading());
        QCOMPARE(f.users->users().size(), 20);
        QVERIFY(f.users->isLoadOver());

        // A pull up on a finished list sends nothing and lets the pull go after 0.6 s.
        f.users->customPullToRefreshShouldRefresh(f.users->pullToRefresh(), CustomPullToRefresh::Bottom);
        // No request goes out and loading is never set.
        QVERIFY(!f.users->isLoading());
        QCOMPARE(f.opts().size(), 2);
    }

    void aTapOnTheLoadMoreRowOfAPartPageDoesNothing()
    {
        // 25 extra plus 8 demo end users make 33 in all.
        UsersFixture f(25);   // 33 end users: pages of 20 and 13
        f.open();
        QTRY_COMPARE(f.users->users().size(), 20);
        // A full first page is not taken as the end, since 20 held names are a multiple of the
        // page size.
        QVERIFY(!f.users->isLoadOver());
        QCOMPARE(f.loadMoreText(), Texts::text(QStringLiteral("PullToLoadMore")));

        f.tapLoadMore();
        QTRY_COMPARE(f.users->users().size(), 33);
        QCOMPARE(f.opts().at(1).value(QStringLiteral("PageIndex")).toInt(), 2);
        QVERIFY(f.users->isLoadOver());

        f.tapLoadMore();   // page 2 was short
        // Once a short page has ended the list, the tap starts no load and sends no request.
        QVERIFY(!f.users->isLoading());
        QCOMPARE(f.opts().size(), 2);
    }

    // An account added at the top of the list before each page after the first brings a name held onto that
    // page: the tap still asks for the next page after a whole one, and paging goes on to the end, each name once.
    void aMovingListPagesToItsEnd()
    {
        // 45 extra plus 8 demo end users make 53, fetched as pages of 20, 20 and 13.
        UsersFixture f(45);   // 53 end users
        // Each added account is built from a row renamed added-n, which lets the test check below
        // that none of them is listed.
        SimMovingList::install(f.session.sim(), kList, [](QJsonObject row, int n) {
            row.insert(QStringLiteral("LoginName"), QStringLiteral("added-%1").arg(n));
            return row;
        });
        f.open();
        QTRY_COMPARE(f.users->users().size(), 20);
        // Pages 2 and 3: each tap must start loading at once and finish before the next tap.
        for (int page = 2; page <= 3; ++page) {
            f.tapLoadMore();
            QVERIFY(f.users->isLoading());
            QTRY_VERIFY(!f.users->isLoading());
        }

        const QStringList names = f.users->users();
        QCOMPARE(names.size(), kDemoFinalUsers + 45);
        // A set of the names has the list's own size, so no name is listed twice despite the
        // shifted pages.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
        QVERIFY(names.filter(QStringLiteral("added-")).isEmpty());
        QVERIFY(f.users->isLoadOver());
        QList<int> pages;
        for (const QJsonObject &opt : f.opts())
            pages << opt.value(QStringLiteral("PageIndex")).toInt();
        QCOMPARE(pages, (QList<int>{1, 2, 3}));
    }

    void aTapWhileAPageLoadsSendsNothing()
    {
        UsersFixture f;
        // The first answer is delayed so that the tap lands while page 1 is still on its way.
        f.session.sim().scriptFault(kList, SimFault::delay(300), 1);
        f.open();
        QTRY_COMPARE(f.opts().size(), 1);
        QVERIFY(f.users->isLoading());
        QCOMPARE(f.loadMoreText(), Texts::text(QStringLiteral("LoadingText")));

        f.tapLoadMore();   // 0 names held is a multiple of 20, but page 1 is on its way
        QTRY_COMPARE(f.users->users().size(), kDemoFinalUsers);
        QCOMPARE(f.opts().size(), 1);
    }

    void aStaleAnswerIsDropped()
    {
        UsersFixture f;
        // The end-user answer is delayed so that the distributor request overtakes it.
        f.session.sim().scriptFault(kList, SimFault::delay(400), 1);
        // Counts every finished reply on the shared client's network manager, including the one
        // the screen drops.
        QSignalSpy answers(ServiceClient::sharedClient().networkManager(), &QNetworkAccessManager::finished);
        f.open();
        QTRY_COMPARE(f.opts().size(), 1);

        // The distributors are asked for while the end users are still on their way.
        f.users->segment_Catalog()->segment(2)->click();
        QTRY_COMPARE(f.opts().size(), 2);
        // Segment 2 asks for type 3.
        QCOMPARE(f.opts().at(1).value(QStringLiteral("UserType")).toInt(), 3);
        QTRY_COMPARE(answers.size(), 2);   // the older one too
        QStringList shown = f.users->users();
        shown.sort();
        // Only type-3 accounts are shown: the older end-user answer also arrived but changed
        // nothing.
        QCOMPARE(shown, QStringList({QStringLiteral("alpha-shop"), QStringLiteral("east-shop"),
                                     QStringLiteral("shop-one"), QStringLiteral("shop-three"),
                                     QStringLiteral("shop-two")}));
    }

    void aFailureKeepsTheListAndStopsTheLoadMoreRow()
    {
        UsersFixture f;
        // One scripted 500 fails page 1; the pull down later gets a normal answer.
        f.session.sim().scriptFault(kList, SimFault::status(500), 1);
        f.open();
        QTRY_VERIFY(!f.users->isLoading());

        QVERIFY(f.users->users().isEmpty());
        // A failed page does not end the list: the load-more row offers a retry and its spinner is
        // stopped.
        QVERIFY(!f.users->isLoadOver());
        QCOMPARE(f.loadMoreText(), Texts::text(QStringLiteral("LoadFailedTapToRetry")));
        QVERIFY(!f.loadMoreCell()->loading()->isAnimating());
        QCOMPARE(ScreenProbes::notices(f.users), QStringList{Texts::text(QStringLiteral("bad_netword"))});
        QTRY_VERIFY(!f.users->hud()->isShowing());

        // A pull down asks for page 1 again.
        f.users->customPullToRefreshShouldRefresh(f.users->pullToRefresh(), CustomPullToRefresh::Top);
        QTRY_COMPARE(f.users->users().size(), kDemoFinalUsers);
        // The retry is page 1 again, sent as the second request in all.
        QCOMPARE(f.opts().at(1).value(QStringLiteral("PageIndex")).toInt(), 1);
    }

    void aSearchFiltersByUserNameWithoutTrimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("part of a name") << QStringLiteral("east") << QStringList{QStringLiteral("east-driver1"),
                                                                                  QStringLiteral("east-driver2")};
        // A single blank is sent as is rather than dropped, and gets its own set of matches.
        QTest::newRow("one blank") << QStringLiteral(" ")
                                   << QStringList{QStringLiteral("demo"), QStringLiteral("east-driver1"),
                                                  QStringLiteral("east-driver2"), QStringLiteral("west-driver"),
                                                  QStringLiteral("three-driver")};
    }

    void aSearchFiltersByUserNameWithoutTrimming()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        UsersFixture f;
        f.open();
        QTRY_COMPARE(f.users->users().size(), kDemoFinalUsers);

        f.search(text);
        QTRY_COMPARE(f.opts().size(), 2);
        const QJsonObject opt = f.opts().at(1);
        // The search text goes out unchanged as UserName, on page 1 and keeping the current type.
        QCOMPARE(opt.value(QStringLiteral("UserName")).toString(), text);
        QCOMPARE(opt.value(QStringLiteral("PageIndex")).toInt(), 1);
        QCOMPARE(opt.value(QStringLiteral("UserType")).toInt(), 4);
        // The title becomes the search_format1 text with the search text filled in.
        QCOMPARE(f.users->title(), Texts::text(QStringLiteral("search_format1")).arg(text));
        QTRY_VERIFY(!f.users->isLoading());
        QStringList shown = f.users->users();
        shown.sort();
        names.sort();
        QCOMPARE(shown, names);
    }

    void aCancelledSearchKeepsTheList()
    {
        UsersFixture f;
        f.open();
        QTRY_COMPARE(f.users->users().size(), kDemoFinalUsers);
        f.users->searchItem()->click();
        // Cancel closes the prompt without a request and without touching the list.
        f.users->searchPrompt()->clickButton(SearchPromptAlert::kCancelIndex);
        QVERIFY(!f.users->isLoading());
        QCOMPARE(f.opts().size(), 1);
        QCOMPARE(f.users->users().size(), kDemoFinalUsers);
    }

    void changingTheTypeClearsTheSearchButKeepsItsTitle()
    {
        UsersFixture f;
        f.open();
        QTRY_COMPARE(f.users->users().size(), kDemoFinalUsers);
        f.search(QStringLiteral("east"));
        QTRY_COMPARE(f.users->users().size(), 2);
        const QString searchTitle = f.users->title();

        // Segment 1 is type 2. The switch drops the search, so UserName goes back to null, but the
        // title keeps the search wording.
        f.users->segment_Catalog()->segment(1)->click();
        QTRY_COMPARE(f.opts().size(), 3);
        const QJsonObject opt = f.opts().at(2);
        QCOMPARE(opt.value(QStringLiteral("UserType")).toInt(), 2);
        QCOMPARE(opt.value(QStringLiteral("UserName")), QJsonValue(QJsonValue::Null));
        QCOMPARE(opt.value(QStringLiteral("PageIndex")).toInt(), 1);
        QCOMPARE(f.users->searchText(), QString());
        QCOMPARE(f.users->title(), searchTitle);
        QTRY_COMPARE(f.users->users(), QStringList({QStringLiteral("agent-alpha"), QStringLiteral("agent-beta"),
                                                    QStringLiteral("agent-gamma")}));

        // "all" is type 1, which the service answers with every account below.
        f.users->segment_Catalog()->segment(0)->click();
        QTRY_COMPARE(f.opts().size(), 4);
        QCOMPARE(f.opts().at(3).value(QStringLiteral("UserType")).toInt(), 1);
        // All 19 accounts below the dealer in the demo data fit on one page.
        QTRY_COMPARE(f.users->users().size(), 19);
    }

    void aNameOpensItsDetailsAndASwipePops()
    {
        UsersFixture f;
        f.open();
        QTRY_COMPARE(f.users->users().size(), kDemoFinalUsers);
        const QString name = f.users->users().at(2);

        // Selecting a row pushes a details screen for that row's login name at once, without
        // waiting for any answer.
        f.users->didSelectRow(2);
        auto *info = qobject_cast<UserInfoVC *>(f.host.nav->topViewController());
        QVERIFY(info);
        QCOMPARE(info->loginName(), name);
        f.host.nav->popViewControllerAnimated(false);
        QCOMPARE(f.host.nav->topViewController(), f.users.data());

        QWidget *viewport = f.users->tableView()->viewport();
        const QPoint start(40, 30);
        // A drag of 120 to the right with little vertical movement pops the list back to the plain
        // screen below.
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(60, 2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(120, 4));
        QTRY_VERIFY(f.host.nav->viewControllers().size() == 1);
    }
};

VG_TEST(UsersVCTest)
#include "UsersVCTest.moc"
