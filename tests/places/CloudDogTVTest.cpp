/*
 * Qt Test cases drive the speed-camera screen CloudDogTV against a simulated service, in its
 * card-picker mode and its paged-list mode. The helpers register simulated SearchEDOGData,
 * DeleteEDOGData and GetDeviceList operations on the session's ServiceSimulator. CloudDogHost
 * builds a logged-in session and a hosted navigation stack around a fresh screen. Each test then
 * refreshes, pages, deletes, picks devices or swipes rows, sometimes after scripting faults or
 * delays. It waits with QTRY for the session to be idle, then checks the rows held, the request
 * bodies sent and the screen pushed on top. The two point operations share one list of held point
 * numbers, so a delete moves every later page up by one.
 */
#include "FaultRows.h"
#include "PlacesTestSupport.h"
#include "ScreenHost.h"

#include "CloudDogTV.h"
#include "CloudDogVC.h"
#include "DogLocationViewController.h"
#include "EDogListModel.h"
#include "EDogView.h"
#include "LoadingCell.h"
#include "MapAnnotation.h"
#include "MapView.h"
#include "ReportQuery.h"
#include "RowSwipeDelete.h"
#include "SegmentedControl.h"
#include "SimMovingList.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace PlacesTest;

namespace {

// count points "p1".."pN" of type name "Camera N", as the service pages them (all of them for a page size of
// 0); a delete removes the point, so later pages move up by one.
void servePoints(ServiceSimulator &sim, int count)
{
    // Shared by the search and delete lambdas through the shared_ptr, so a delete made through one
    // shows in the next page served by the other. It starts as the point numbers 0..count-1 in
    // order.
    auto held = std::make_shared<QList<int>>();
    for (int i = 0; i < count; ++i)
        held->append(i);
    sim.addOperation(QStringLiteral("SearchEDOGData"), [held](const ServiceSimulator::Call &call) {
        const QJsonObject opt = call.body().value(QStringLiteral("Opt")).toObject();
        // PageIndex is 1-based. For index 2, size 10 and 14 held, first is 10 and end is min(14,
        // 20) = 14, so the page is p11..p14.
        const int index = opt.value(QStringLiteral("PageIndex")).toInt();
        const int size = opt.value(QStringLiteral("PageSize")).toInt();
        // A page size of 0 asks for every point.
        const qsizetype first = size > 0 ? qsizetype(index - 1) * size : 0;
        // A page past the end gives first > end, for example index 3, size 10 and 14 held gives
        // first 20 and end 14. The loop then sends no rows.
        const qsizetype end = size > 0 ? std::min(held->size(), qsizetype(index) * size) : held->size();
        QJsonArray rows;
        for (qsizetype at = first; at < end; ++at) {
            // Positions map to point numbers rather than being numbers themselves. After "p3"
            // (number 2) is deleted, position 2 holds number 3, which is how later pages move up.
            const int i = held->at(at);
            // Every field comes from i + 1. For i = 1 the row is "p2", "86002" and "Camera 2" at
            // (22.501, 114.001), the values the map test checks.
            rows.append(QJsonObject{{QStringLiteral("_id"), QStringLiteral("p%1").arg(i + 1)},
                                    {QStringLiteral("Name"), QStringLiteral("8600%1").arg(i + 1)},
                                    {QStringLiteral("TypeName"), QStringLiteral("Camera %1").arg(i + 1)},
                                    {QStringLiteral("Lat"), 22.5 + i * 0.001},
                                    {QStringLiteral("Lng"), 114.0 + i * 0.001},
                                    {QStringLiteral("Type"), 1},
                                    {QStringLiteral("Speed"), 60}});
        }
        // total is the count still held, so it drops after each delete.
        return QJsonValue(QJsonObject{{QStringLiteral("total"), held->size()}, {QStringLiteral("rows"), rows}});
    });
    sim.addOperation(QStringLiteral("DeleteEDOGData"), [held](const ServiceSimulator::Call &call) {
        const QString id = call.body().value(QStringLiteral("id")).toString();
        // The reply is true only when exactly one held point had that id. Deleting the same id
        // again removes nothing and replies false.
        const qsizetype removed = held->removeIf([&id](int i) { return QStringLiteral("p%1").arg(i + 1) == id; });
        return QJsonValue(removed == 1);
    });
}

// The account's detectors "D1".."Dcount", as the service pages them (all of them for a page size of 0).
void serveDetectors(ServiceSimulator &sim, int count)
{
    sim.addOperation(QStringLiteral("GetDeviceList"), [count](const ServiceSimulator::Call &call) {
        const QJsonObject opt = call.body().value(QStringLiteral("Opt")).toObject();
        // ReportQuery::window turns the request's page fields and the count into a start and a row
        // count. The loop below names devices by absolute position, so page 2 of size 100 starts
        // at "D101".
        const ReportQuery::Window window =
            ReportQuery::window(opt.value(QStringLiteral("PageIndex")), opt.value(QStringLiteral("PageSize")), count);
        QJsonArray rows;
        for (qsizetype at = window.first; at < window.first + window.count; ++at)
            rows.append(QJsonObject{{QStringLiteral("Serialnumber"), QStringLiteral("D%1").arg(at + 1)},
                                    {QStringLiteral("DeviceName"), QStringLiteral("Detector %1").arg(at + 1)},
                                    {QStringLiteral("DeviceTypeID"), CloudDogTV::kDeviceType}});
        // The rows are wrapped by ReportQuery::page together with the full count, not just this
        // page's size.
        return QJsonValue(ReportQuery::page(count, rows));
    });
}

// "p<first>".."p<last>" less "p<without>".
QStringList pointRange(int first, int last, int without)
{
    // For example, pointRange(1, 11, 3) gives p1, p2 and p4..p11, ten ids. A without outside the
    // range removes nothing.
    QStringList ids;
    for (int i = first; i <= last; ++i) {
        if (i != without)
            ids.append(QStringLiteral("p%1").arg(i));
    }
    return ids;
}

// The ids of the points the screen's model holds, in model order, used to check order and
// duplicates.
QStringList pointIds(const CloudDogTV &screen)
{
    QStringList ids;
    for (const EDogData &point : screen.model()->points())
        ids.append(point.dogID.toString());
    return ids;
}

// Members are declared session first, so the session for the account exists before the screen is
// built, and the host is destroyed before it. The tests pass true for the card picker with its add
// view and false for the paged list.
struct CloudDogHost
{
    explicit CloudDogHost(bool picker, const QString &account = QStringLiteral("demo"))
        : session(account)
    {
        auto *screen = new CloudDogTV;
        screen->setIsCloudDog(picker);
        host = std::make_unique<HostedScreen<CloudDogTV>>(screen);
    }
    CloudDogTV &screen() { return *host->screen; }
    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }

    DeviceScreensSession session;
    std::unique_ptr<HostedScreen<CloudDogTV>> host;
};

} // namespace

// The speed-camera screen: devices, cards, the paged list, delete and the point's map.
class CloudDogTVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Turned off once for the whole run, since checks read the top screen and the button geometry
    // right after each push, pop or swipe.
    void initTestCase() { Screen::setAnimationsEnabled(false); }
    // Some tests leave an alert open, such as the note_device one, so alerts are closed after
    // every test to keep the next one's openAlerts() count right.
    void cleanup() { closeAlerts(); }

    void pickerShowsTheFirstThreeOfFivePointsAsCards()
    {
        // Picker mode does not show the list, so the test calls refresh itself. Five points are
        // served, and only three cards are expected.
        CloudDogHost host(true);
        servePoints(host.session.sim(), 5);
        host.screen().refresh();
        QTRY_COMPARE(host.screen().threeEDogView().size(), 3);
        QTRY_VERIFY(!host.screen().isLoadingThree());
        const QList<EDogView *> cards = host.screen().threeEDogView();
        QCOMPARE(cards.at(2)->nameLabel()->text(), QStringLiteral("Camera 3"));
        QCOMPARE(cards.at(0)->speedLabel()->text(), Texts::text(QStringLiteral("speed_limit")).arg(QStringLiteral("60")));
        // The first card sits at a fixed frame, x 15, y 220, 290 wide and 50 high.
        QCOMPARE(cards.at(0)->geometry(), QRect(15, 220, 290, 50));
        QVERIFY(host.screen().addEdogView()->isVisible());
        QVERIFY(!host.screen().savatableView()->isVisible());
        // A tap on the third card opens the third point.
        QTest::mouseClick(cards.at(2), Qt::LeftButton, {}, QPoint(250, 40));
        // The tap on the card pushes the point's map screen, which must carry "p3", the third
        // served point.
        auto *map = qobject_cast<DogLocationViewController *>(host.host->nav->topViewController());
        QVERIFY(map);
        QCOMPARE(map->dogData().dogID.toString(), QStringLiteral("p3"));
    }

    void theListPagesAndEndsAndARefreshDuringALoadAppliesOnlyTheNewest()
    {
        // List mode loads page 1 without an explicit refresh. Fourteen points with a page size of
        // 10 give two pages: 10 rows, then 14 with the load over.
        CloudDogHost host(false);
        servePoints(host.session.sim(), 14);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 10);
        QVERIFY(screen.savatableView()->isVisible());
        const QJsonObject opt = DeviceScreensSession::opt(host.requests(QStringLiteral("SearchEDOGData")).constLast());
        QCOMPARE(opt.value(QStringLiteral("Loginname")).toString(), QStringLiteral("demo"));
        QCOMPARE(opt.value(QStringLiteral("PageSize")).toInt(), 10);
        screen.paging()->tapLoadMore();
        QTRY_COMPARE(screen.model()->points().size(), 14);
        QVERIFY(screen.paging()->isLoadOver());
        QTRY_VERIFY(DeviceScreensSession::idle());
        // Once the load is over, a further tap starts no load and sends no request, so the session
        // stays idle.
        screen.paging()->tapLoadMore();
        QVERIFY(!screen.paging()->isLoading());
        QVERIFY(DeviceScreensSession::idle());

        // A slow page 1, overtaken by a refresh: only one page 1 ends up in the list.
        host.session.sim().scriptFault(QStringLiteral("SearchEDOGData"), SimFault::delay(200), 1);
        screen.refresh();
        screen.refresh();
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(pointIds(screen).size(), 10);
        QCOMPARE(pointIds(screen).constFirst(), QStringLiteral("p1"));
        QCOMPARE(pointIds(screen).constLast(), QStringLiteral("p10"));
    }

    void aFailedPageKeepsTheListAndOffersToTryAgain_data()
    {
        // Four ways a page can fail: an HTTP 500, an HTML body, a null d and a dropped connection.
        // Each runs the test below once.
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("500") << SimFault::status(500);
        QTest::newRow("html") << SimFault::html();
        QTest::newRow("d null") << SimFault::nullD();
        QTest::newRow("dropped") << SimFault::drop();
    }

    void aFailedPageKeepsTheListAndOffersToTryAgain()
    {
        QFETCH(SimFault, fault);
        CloudDogHost host(false);
        servePoints(host.session.sim(), 14);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 10);
        QTRY_VERIFY(!screen.paging()->isLoading());
        // Until cleared: the network layer sends a request again once after a dropped connection.
        host.session.sim().scriptFault(QStringLiteral("SearchEDOGData"), fault);
        screen.paging()->tapLoadMore();
        // The failed tap must leave the load-more row in the Failed state, with the ten rows and
        // the not-over flag untouched.
        QTRY_COMPARE(screen.paging()->loadMoreState(), PagedListController::LoadMoreState::Failed);
        host.session.sim().clearFaults();
        QCOMPARE(screen.model()->points().size(), 10);
        QVERIFY(!screen.paging()->isLoadOver());
        // No "0 reported" banner for a page that never came.
        const QString none = Texts::text(QStringLiteral("get_edog_count")).arg(0);
        QVERIFY(!ScreenProbes::banners(&screen).contains(none));
        // With faults cleared, tapping the failed row again fetches page 2 and brings all fourteen
        // points.
        screen.paging()->tapLoadMore();
        QTRY_COMPARE(screen.model()->points().size(), 14);
    }

    void theDealersDropDownAppendsThePagePastAHundred()
    {
        // The dealer account is expected to have more than a hundred devices, so the drop-down's
        // first page of 100 is full and a load-more row follows it.
        CloudDogHost host(true, QStringLiteral("dealer"));
        CloudDogTV &screen = host.screen();
        screen.doDeviceList();
        QVERIFY(screen.deviceListView()->isVisible());
        QTRY_VERIFY(!screen.isLoadingDevices());
        QTRY_COMPARE(screen.deviceDataList().size(), 100);
        const QJsonObject first = DeviceScreensSession::opt(host.requests(QStringLiteral("GetDeviceList")).constLast());
        // The first device request must ask for device type 13, page 1 of 100 with IncludLow set,
        // and carry the session cookie.
        QCOMPARE(first.value(QStringLiteral("DeviceType")).toInt(), 13);
        QCOMPARE(first.value(QStringLiteral("PageIndex")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("PageSize")).toInt(), 100);
        QCOMPARE(first.value(QStringLiteral("IncludLow")).toBool(), true);
        QCOMPARE(host.requests(QStringLiteral("GetDeviceList")).constLast().header("Cookie"), host.session.cookie().toUtf8());
        // The hundredth row's text is kept to prove that page 2 is appended after it rather than
        // replacing it.
        const QString hundredth = screen.deviceTableView()->item(99)->text();
        QCOMPARE(screen.deviceTableView()->count(), 101);   // the row that loads more
        // Row 100 is the load-more row past the 100 devices. Selecting it sends PageIndex 2.
        screen.selectDeviceRow(100);
        QTRY_VERIFY(screen.deviceDataList().size() > 100);
        QTRY_VERIFY(!screen.isLoadingDevices());
        QCOMPARE(DeviceScreensSession::opt(host.requests(QStringLiteral("GetDeviceList")).constLast())
                     .value(QStringLiteral("PageIndex")).toInt(), 2);
        QCOMPARE(screen.deviceTableView()->item(99)->text(), hundredth);
        // Choosing a device fills the field and closes the drop-down.
        screen.selectDeviceRow(101);
        QCOMPARE(screen.serialNumberText()->text(), ValueKinds::display(screen.deviceDataList().at(101).DeviceName));
        QVERIFY(!screen.deviceListView()->isVisible());
    }

    // A detector added at the top of the account's list before each page after the first brings a detector held
    // onto that page: the drop-down pages on to its end, each detector once; opened again, page 1 replaces it.
    void theDropDownPagesAMovingListToItsEnd()
    {
        CloudDogHost host(true);
        serveDetectors(host.session.sim(), 250);
        // Before each page after the first, SimMovingList adds a row at the top of the account's
        // list with its serial set to "ADDED<n>".
        SimMovingList::install(host.session.sim(), QStringLiteral("GetDeviceList"), [](QJsonObject row, int n) {
            row.insert(QStringLiteral("Serialnumber"), QStringLiteral("ADDED%1").arg(n));
            return row;
        });
        CloudDogTV &screen = host.screen();
        // The serial numbers of the devices held, in drop-down order.
        const auto serials = [&screen] {
            QStringList all;
            for (const MobileDeviceAndLocation &device : screen.deviceDataList())
                all.append(ValueKinds::display(device.Serialnumber));
            return all;
        };
        screen.doDeviceList();
        QTRY_VERIFY(!screen.isLoadingDevices());
        // A row count above the device count means a load-more row is present, at index size. Five
        // taps at most keep a list that never ends from looping forever.
        for (int taps = 0; taps < 5 && screen.deviceTableView()->count() > screen.deviceDataList().size(); ++taps) {
            screen.selectDeviceRow(int(screen.deviceDataList().size()));
            QTRY_VERIFY(!screen.isLoadingDevices());
        }

        QStringList expected;
        for (int i = 1; i <= 250; ++i)
            expected.append(QStringLiteral("D%1").arg(i));
        // 250 devices at 100 per page take pages 1, 2 and 3. Despite the two added rows, each of
        // D1..D250 must appear once and in order, with no added row.
        QCOMPARE(serials(), expected);
        QCOMPARE(screen.deviceTableView()->count(), 250);   // no row that loads more
        QList<int> pages;
        for (const RecordedRequest &request : host.requests(QStringLiteral("GetDeviceList")))
            pages << DeviceScreensSession::opt(request).value(QStringLiteral("PageIndex")).toInt();
        QCOMPARE(pages, (QList<int>{1, 2, 3}));

        // A second call toggles the drop-down closed, and the next one opens it again from page 1.
        screen.doDeviceList();   // closes it
        screen.doDeviceList();
        QTRY_VERIFY(!screen.isLoadingDevices());
        QCOMPARE(serials().size(), 100);
        // Reopened, page 1 replaces the rows held. The two rows added before pages 2 and 3 now
        // lead it, the newest first, followed by D1.
        QCOMPARE(serials().mid(0, 3), (QStringList{QStringLiteral("ADDED2"), QStringLiteral("ADDED1"), QStringLiteral("D1")}));
    }

    // The fault rows come from addReadFaultRows, shared with other read tests.
    void aFailedDeviceLoadKeepsTheRowsAndSaysSo_data() { addReadFaultRows(); }
    void aFailedDeviceLoadKeepsTheRowsAndSaysSo()
    {
        QFETCH(SimFault, fault);
        CloudDogHost host(true);
        CloudDogTV &screen = host.screen();
        screen.doDeviceList();
        QTRY_VERIFY(!screen.isLoadingDevices());
        // The devices loaded on the first open, kept to check that the failed reload neither drops
        // nor adds rows.
        const qsizetype held = screen.deviceDataList().size();
        QVERIFY(held > 0);
        Helper::setNoticeTiming({std::chrono::milliseconds(300), std::chrono::milliseconds(1)});
        // Until cleared: the client sends a read again once on its own when a kept connection drops.
        host.session.sim().scriptFault(QStringLiteral("GetDeviceList"), fault);
        screen.loadAllDevice();
        // The wait is longer than QTRY's default five seconds, as the load must fail through every
        // fault kind before loading ends.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.isLoadingDevices(), 20000);
        QCOMPARE(screen.deviceDataList().size(), held);
        // Exactly one notice is expected, the bad-network text.
        QCOMPARE(notices(&screen), QStringList{Texts::text(QStringLiteral("bad_netword"))});
        // The row after the devices asks for the failed first page again, which replaces the rows held.
        host.session.sim().clearFaults();
        // held + 1 counts the devices plus the retry row. Selecting that row re-asks page 1, and
        // afterwards the count equals held with no extra row.
        QCOMPARE(screen.deviceTableView()->count(), held + 1);
        screen.selectDeviceRow(int(held));
        QTRY_VERIFY(!screen.isLoadingDevices());
        QCOMPARE(screen.deviceDataList().size(), held);
        QCOMPARE(screen.deviceTableView()->count(), held);
    }

    void addingNeedsADeviceAndThenOpensTheReportAndTheListAfter()
    {
        CloudDogHost host(true);
        CloudDogTV &screen = host.screen();
        // With no device chosen yet, adding is refused with the note_device alert and nothing is
        // pushed.
        screen.doAddEdogData();
        QTRY_COMPARE(openAlerts().size(), 1);
        QCOMPARE(openAlerts().constFirst()->message(), Texts::text(QStringLiteral("note_device")));
        closeAlerts();
        screen.doDeviceList();
        QTRY_VERIFY(!screen.deviceDataList().isEmpty());
        screen.selectDeviceRow(0);
        screen.doAddEdogData();
        // Once a device is selected, adding pushes the report screen for that same device.
        auto *report = qobject_cast<CloudDogVC *>(host.host->nav->topViewController());
        QVERIFY(report);
        QCOMPARE(report->deviceInfo()->Serialnumber, screen.selectdDevice()->Serialnumber);
        host.host->nav->popViewControllerAnimated(false);
        // Back from the report, the screen shows segment 1 and its list.
        QCOMPARE(screen.segment()->selectedSegmentIndex(), 1);
        QVERIFY(screen.savatableView()->isVisible());
    }

    void aDeleteRemovesThePointWhereverItIsNow()
    {
        CloudDogHost host(false);
        servePoints(host.session.sim(), 14);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 10);
        QTRY_VERIFY(DeviceScreensSession::idle());
        // The delete reply is held back 200 ms, so the refresh below starts while the delete is
        // still out.
        host.session.sim().scriptFault(QStringLiteral("DeleteEDOGData"), SimFault::delay(200), 1);
        // The rows are p1..p10 in order, so row 2 is "p3".
        screen.deletePoint(2);   // "p3"
        // Meanwhile the list starts over; its first page waits for the delete.
        screen.refresh();
        QTRY_VERIFY(!screen.paging()->isLoading());
        QCOMPARE(screen.model()->points().size(), 10);
        screen.paging()->tapLoadMore();
        // Fourteen served points minus "p3" leaves 13 once the load-more tap completes. "p3" must
        // not come back from any page.
        QTRY_COMPARE(screen.model()->points().size(), 13);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(pointIds(screen).size(), 13);
        QVERIFY(!pointIds(screen).contains(QStringLiteral("p3")));
        const QJsonObject deleted{{QStringLiteral("id"), QStringLiteral("p3")}};
        // The delete body is exactly the id and nothing else.
        QCOMPARE(host.requests(QStringLiteral("DeleteEDOGData")).constFirst().json.toObject(), deleted);
    }

    // A delete moves the service's later pages up by one: the next page is asked from the rows held, its rows
    // already held are dropped, and a page and a delete never cross on the way.
    void deletesAndPagesKeepEveryPointOnce_data()
    {
        QTest::addColumn<int>("order");
        // 0 deletes "p5" and waits before tapping. 1 deletes while a delayed page is out. 2 taps
        // while a delayed delete is out.
        QTest::newRow("delete, then load more") << 0;
        QTest::newRow("delete while a page loads") << 1;
        QTest::newRow("load more while a delete runs") << 2;
    }

    void deletesAndPagesKeepEveryPointOnce()
    {
        QFETCH(int, order);
        CloudDogHost host(false);
        servePoints(host.session.sim(), 14);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 10);
        QTRY_VERIFY(DeviceScreensSession::idle());
        switch (order) {
        case 0:
            screen.deletePoint(4);   // "p5"
            QTRY_COMPARE(screen.model()->points().size(), 9);
            screen.paging()->tapLoadMore();
            break;
        case 1:
            host.session.sim().scriptFault(QStringLiteral("SearchEDOGData"), SimFault::delay(300), 1);
            screen.paging()->tapLoadMore();
            // Two searches means page 1 is done and the delayed page 2 is on its way before the
            // delete is made.
            QTRY_COMPARE(host.requests(QStringLiteral("SearchEDOGData")).size(), 2);
            screen.deletePoint(4);
            QCOMPARE(NetworkActivity::shared().count(), 1);   // the page alone: the delete waits for it
            break;
        default:
            host.session.sim().scriptFault(QStringLiteral("DeleteEDOGData"), SimFault::delay(300), 1);
            screen.deletePoint(4);
            // The delete has reached the service before the tap, so the tap's page must wait
            // behind it.
            QTRY_COMPARE(host.requests(QStringLiteral("DeleteEDOGData")).size(), 1);
            screen.paging()->tapLoadMore();
            QCOMPARE(NetworkActivity::shared().count(), 1);   // the delete alone: the page waits for it
            break;
        }
        // Each round waits for the session and the pager to settle before tapping. At most five
        // rounds are made.
        for (int taps = 0; taps < 5 && !screen.paging()->isLoadOver(); ++taps) {
            QTRY_VERIFY(DeviceScreensSession::idle() && !screen.paging()->isLoading());
            if (!screen.paging()->isLoadOver())
                screen.paging()->tapLoadMore();
        }
        QTRY_VERIFY(DeviceScreensSession::idle() && !screen.paging()->isLoading());
        QVERIFY(screen.paging()->isLoadOver());
        QStringList expected;
        for (int i = 1; i <= 14; ++i) {
            if (i != 5)
                expected.append(QStringLiteral("p%1").arg(i));
        }
        // Whatever the order, the result is p1..p14 less "p5", each once and in order.
        QCOMPARE(pointIds(screen), expected);
        // 14 rows are 13 points plus the load-more row.
        QCOMPARE(screen.model()->rowCount(), 14);   // and the load-more row
    }

    // A delete made while a reload's first page is on its way goes out once that page is in. It moves the
    // service's later rows up only when the list still holds its point: one tap then brings the next rows.
    void aDeleteDuringAReloadMovesOnlyTheRowsStillHeld_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("afterOneTap");
        // Row 2 is "p3", inside the first page the reload brings again. One tap must then bring
        // only "p11", giving p1..p11 less "p3".
        QTest::newRow("a point the reload brings again") << 2 << pointRange(1, 11, 3);
        // Row 14 is "p15", held from page 2 but past the reload's first page. After its delete,
        // the service's positions 10..19 hold numbers 10..13 and 15..20, so one tap brings
        // p11..p14 and p16..p21.
        QTest::newRow("a point past the reload's first page") << 14 << pointRange(1, 21, 15);
    }

    void aDeleteDuringAReloadMovesOnlyTheRowsStillHeld()
    {
        QFETCH(int, row);
        QFETCH(QStringList, afterOneTap);
        CloudDogHost host(false);
        // 25 points give two full pages of ten and a short third, so both deleted rows are held
        // before the reload.
        servePoints(host.session.sim(), 25);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 10);
        QTRY_VERIFY(DeviceScreensSession::idle());
        screen.paging()->tapLoadMore();
        QTRY_COMPARE(screen.model()->points().size(), 20);
        QTRY_VERIFY(DeviceScreensSession::idle());

        // Only the reload's page 1 is delayed, long enough for the delete to be made while it is
        // out.
        host.session.sim().scriptFault(QStringLiteral("SearchEDOGData"), SimFault::delay(300), 1);
        screen.refresh();
        screen.deletePoint(row);
        QCOMPARE(NetworkActivity::shared().count(), 1);   // the page alone: the delete waits for it
        QTRY_COMPARE(host.requests(QStringLiteral("DeleteEDOGData")).size(), 1);
        QTRY_VERIFY(DeviceScreensSession::idle() && !screen.paging()->isLoading());
        // The deleted point is p<row + 1>. For "p15", outside 1..10, nothing is removed from the
        // reloaded page.
        QCOMPARE(pointIds(screen), pointRange(1, 10, row + 1));

        screen.paging()->tapLoadMore();
        QTRY_VERIFY(DeviceScreensSession::idle() && !screen.paging()->isLoading());
        QCOMPARE(pointIds(screen), afterOneTap);
    }

    // Points reported elsewhere join the top of the list while the user pages, and a delete moves the later
    // points up: paging goes on to the end, each point once.
    void aMovingListPagesToItsEnd_data()
    {
        QTest::addColumn<bool>("deleteTwo");
        QTest::newRow("points added at the top") << false;
        QTest::newRow("and two deletes after the first page") << true;
    }

    void aMovingListPagesToItsEnd()
    {
        QFETCH(bool, deleteTwo);
        CloudDogHost host(false);
        // 35 points take four pages of ten, and added rows push later points down between taps.
        servePoints(host.session.sim(), 35);
        SimMovingList::install(host.session.sim(), QStringLiteral("SearchEDOGData"), [](QJsonObject row, int n) {
            row.insert(QStringLiteral("_id"), QStringLiteral("added%1").arg(n));
            return row;
        });
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 10);
        QStringList expected;
        for (int i = 1; i <= 35; ++i)
            expected.append(QStringLiteral("p%1").arg(i));
        if (deleteTwo) {
            // The first delete removes "p5" at row 4, which moves "p6" up to row 4 for the second
            // delete.
            screen.deletePoint(4);   // "p5"
            QTRY_COMPARE(screen.model()->points().size(), 9);
            screen.deletePoint(4);   // "p6"
            QTRY_COMPARE(screen.model()->points().size(), 8);
            expected.removeAll(QStringLiteral("p5"));
            expected.removeAll(QStringLiteral("p6"));
        }
        // Up to ten taps, each waiting for the session and the pager to settle before the next.
        for (int taps = 0; taps < 10 && !screen.paging()->isLoadOver(); ++taps) {
            screen.paging()->tapLoadMore();
            QTRY_VERIFY(DeviceScreensSession::idle() && !screen.paging()->isLoading());
        }
        QVERIFY(screen.paging()->isLoadOver());
        QStringList ids = pointIds(screen);
        // No id may appear twice: the set made from the ids must be as large as the list.
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
        // With the added rows dropped, what remains must be p1..p35 in order, less any deleted
        // points.
        ids.removeIf([](const QString &id) { return id.startsWith(QStringLiteral("added")); });
        QCOMPARE(ids, expected);
    }

    void aFailedDeleteKeepsTheRow()
    {
        CloudDogHost host(false);
        servePoints(host.session.sim(), 4);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 4);
        // Only this delete gets an HTML reply. All four rows must stay.
        host.session.sim().scriptFault(QStringLiteral("DeleteEDOGData"), SimFault::html(), 1);
        screen.deletePoint(0);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(screen.model()->points().size(), 4);
    }

    void thePointMapPinsThePointWhileShown()
    {
        CloudDogHost host(false);
        servePoints(host.session.sim(), 2);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 2);
        // Row 1 is "p2", served at (22.501, 114.001) with type name "Camera 2" and name "86002".
        screen.didSelectPoint(1);
        auto *map = qobject_cast<DogLocationViewController *>(host.host->nav->topViewController());
        QVERIFY(map);
        QCOMPARE(map->mapView()->annotations().size(), 1);
        const auto pin = map->mapView()->annotations().constFirst();
        QCOMPARE(pin->coordinate(), QGeoCoordinate(22.501, 114.001));
        QCOMPARE(pin->title(), QStringLiteral("Camera 2"));
        QCOMPARE(pin->subtitle(), QStringLiteral("86002"));
        // The map's region is centred on the point, to within 1e-6 degrees of latitude.
        QVERIFY(std::abs(map->mapView()->region().center.latitude() - 22.501) < 1e-6);
        // With another screen pushed over the map, the map is expected to hold no pin.
        host.host->nav->pushViewController(new Screen, false);
        QVERIFY(map->mapView()->annotations().isEmpty());

        // Back on the list, the next point opens on the same map screen, with its pin alone.
        const QPointer<DogLocationViewController> kept(map);
        host.host->nav->popToViewController(&screen, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // deletes a popped screen
        QVERIFY(kept);
        QTRY_COMPARE(screen.model()->points().size(), 2);   // the list came back from page 1
        screen.didSelectPoint(0);
        // The second point opens on the kept map screen rather than a new one, and its pin
        // replaces the first.
        QCOMPARE(host.host->nav->topViewController(), kept.data());
        QCOMPARE(kept->mapView()->annotations().size(), 1);
        QCOMPARE(kept->mapView()->annotations().constFirst()->title(), QStringLiteral("Camera 1"));
    }

    // A swipe to the left on a point row brings out its delete button; a tap on it deletes the point.
    void aSwipeLeftOffersTheRowsDelete()
    {
        CloudDogHost host(false);
        servePoints(host.session.sim(), 4);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 4);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QListView *list = screen.savatableView();
        QWidget *viewport = list->viewport();
        // For a left swipe the press starts 100 px right of the row's centre. The move goes half
        // the distance and the release goes the full distance, drifting down 3 and then 6 px.
        const auto swipe = [viewport](const QRect &row, int dx) {
            const QPoint from(row.center().x() + (dx < 0 ? 100 : -100), row.center().y());
            QTest::mousePress(viewport, Qt::LeftButton, {}, from);
            QTest::mouseMove(viewport, from + QPoint(dx / 2, 3));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(dx, 6));
        };
        QPushButton *button = screen.swipeDelete()->button();
        const QRect second = list->visualRect(screen.model()->index(1));
        // The number of screens on the stack, used to prove that neither the swipe nor the tap
        // pushed the map.
        const int rowsOfScreen = int(host.host->nav->viewControllers().size());

        swipe(second, -120);
        QVERIFY(button->isVisible());
        // The button covers the row's right end: its right edge on the row's, kButtonWidth wide,
        // the row's height.
        QCOMPARE(button->geometry(), QRect(second.right() + 1 - RowSwipeDelete::kButtonWidth, second.top(),
                                           RowSwipeDelete::kButtonWidth, second.height()));
        QCOMPARE(button->text(), Texts::text(QStringLiteral("delete")));
        // The swipe opened nothing; a tap elsewhere only puts the button away.
        QCOMPARE(host.host->nav->viewControllers().size(), rowsOfScreen);
        // A tap elsewhere hides the button, pushes nothing and sends no delete.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, list->visualRect(screen.model()->index(0)).center());
        QVERIFY(!button->isVisible());
        QCOMPARE(host.host->nav->viewControllers().size(), rowsOfScreen);
        QCOMPARE(host.requests(QStringLiteral("DeleteEDOGData")).size(), 0);

        // The load-more row offers none.
        swipe(list->visualRect(screen.model()->index(4)), -120);
        QVERIFY(!button->isVisible());

        swipe(second, -120);
        QVERIFY(button->isVisible());
        // The tap deletes the swiped row's point, "p2", sending just its id, and leaves p1, p3 and
        // p4 with the button hidden.
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(screen.model()->points().size(), 3);
        QCOMPARE(pointIds(screen), (QStringList{QStringLiteral("p1"), QStringLiteral("p3"), QStringLiteral("p4")}));
        QCOMPARE(host.requests(QStringLiteral("DeleteEDOGData")).constFirst().json.toObject(),
                 (QJsonObject{{QStringLiteral("id"), QStringLiteral("p2")}}));
        QVERIFY(!button->isVisible());
    }
};

// The moc output included below supplies the meta-object code that this .cpp's Q_OBJECT class
// needs for its private slots to run as tests.
VG_TEST(CloudDogTVTest)
#include "CloudDogTVTest.moc"
