/*
 * Exercises the paging of three report lists (drive records, bill history and the OBD device list)
 * against a simulated service operation. ReportList builds the chosen screen, keeps its table view
 * and a getter for its paging controller, and registers a simulator handler that slices a fixed
 * row array by the PageIndex and PageSize it is sent, while reporting a separate total. Each test
 * opens the screen, drives it with pulls and taps, then reads back the page indexes the simulator
 * recorded and the rows shown above the load-more row. The kind column of each _data slot picks
 * the list, so every test runs once per list.
 */
#include "ReportsFixture.h"

#include "CustomPullToRefresh.h"
#include "DriveRecordVC.h"
#include "FolderTableView.h"
#include "LoadingCell.h"
#include "MobileCartHistoreDetailVC.h"
#include "MobileCartHistoreVC.h"
#include "OBDDeviceListVC.h"
#include "PagedListController.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QAbstractItemView>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QScrollBar>

#include <functional>
#include <memory>

using namespace ReportsTest;

namespace {

// Set on the bill list as its phone number and repeated in every bill row.
const QString kPhone = QStringLiteral("13912340001");

// Writes a time in the "/Date(n)/" form the service rows carry, with n the milliseconds since the
// epoch that QDateTime gives for it.
QString serviceDate(const QDateTime &time)
{
    return QStringLiteral("/Date(%1)/").arg(time.toMSecsSinceEpoch());
}

QJsonObject drive(int i)
{
    // Each drive starts one day after the previous one at 08:00 and lasts an hour; for example, i
    // = 2 starts on 5 May 2014 at 08:00 and ends at 09:00.
    const QDateTime start = QDateTime(QDate(2014, 5, 3), QTime(8, 0)).addDays(i);
    return QJsonObject{{QStringLiteral("_id"), i},
                       {QStringLiteral("Serialnumber"), kObdSuv},
                       {QStringLiteral("StartTime"), serviceDate(start)},
                       {QStringLiteral("EndTime"), serviceDate(start.addSecs(3600))}};
}

QJsonObject bill(int i)
{
    // Ids run "bill-0", "bill-1" and so on, and the balance is 20 + i, so no two bill rows are
    // alike even though they share an open time.
    return QJsonObject{{QStringLiteral("_id"), QStringLiteral("bill-%1").arg(i)},
                       {QStringLiteral("C_PhoneNum"), kPhone},
                       {QStringLiteral("C_OpenTime"), serviceDate(QDateTime(QDate(2014, 2, 5), QTime(10, 20)))},
                       {QStringLiteral("F_Balance"), 20 + i},
                       {QStringLiteral("F_Arrearage"), 0}};
}

QJsonObject obdDevice(int i)
{
    // The serial is "86000000013" followed by i zero-padded to four digits; for example, i = 7
    // gives "860000000130007".
    return QJsonObject{{QStringLiteral("Serialnumber"), QStringLiteral("86000000013%1").arg(i, 4, 10, QLatin1Char('0'))},
                       {QStringLiteral("DeviecName"), QStringLiteral("OBD %1").arg(i)},
                       {QStringLiteral("DeviceType"), 13}};
}

// One of the three paged report lists, on a stand-in of its operation that holds `held` rows and says the
// list has `total`, paging them as the service does.
struct ReportList : ScreenFixture
{
    // The kind picks the operation name, the body member that holds the paging options ("opt" or
    // "Opt"), the row maker and the screen. Any kind other than "drives" or "bills" gets the OBD
    // device list. serve runs last because it reads the operation, optMember and makeRow set here.
    ReportList(const QString &kind, int held, int total)
    {
        if (kind == QLatin1String("drives")) {
            operation = QStringLiteral("SearchDriverRecord");
            optMember = QStringLiteral("opt");
            makeRow = &drive;
            auto *list = new DriveRecordVC;
            // The drive list asks for kObdSuv, the same serial every drive row carries.
            list->setSerialNumber(kObdSuv);
            bind(list, list->tableView());
        } else if (kind == QLatin1String("bills")) {
            operation = QStringLiteral("SearchEUnicomHistory");
            optMember = QStringLiteral("opt");
            makeRow = &bill;
            auto *list = new MobileCartHistoreVC;
            list->setTelPhoneNum(kPhone);
            bind(list, list->tv());
        } else {
            operation = QStringLiteral("GetDeviceList");
            optMember = QStringLiteral("Opt");
            makeRow = &obdDevice;
            auto *list = new OBDDeviceListVC;
            bind(list, list->tableView());
        }
        serve(held, total);
    }

    template<typename List>
    void bind(List *list, QAbstractItemView *view)
    {
        screen = list;
        table = view;
        // The lambda calls list->paging() on each use instead of keeping the controller it returns
        // at bind time.
        paging = [list] { return list->paging(); };
    }

    void serve(int held, int total)
    {
        // The rows are held in a shared_ptr so the handler lambda, which outlives this call, keeps
        // them alive.
        auto rows = std::make_shared<QJsonArray>();
        for (int i = 0; i < held; ++i)
            rows->append(makeRow(i));
        // The member name is copied into a local so the lambda captures a string by value rather
        // than this.
        const QString member = optMember;
        session.sim().addOperation(operation, [rows, total, member](const ServiceSimulator::Call &call) {
            const QJsonObject opt = call.body().value(member).toObject();
            const int size = opt.value(QStringLiteral("PageSize")).toInt();
            // PageIndex counts from 1. With PageIndex 2 and PageSize 10, first is 10 and rows 10
            // to 19 are returned, cut short at held. An index past the rows gives an empty page,
            // and an index of 0 or a missing one gives first = -size, so the loop below runs from
            // 0 to 0 and returns nothing. The total is reported unchanged whatever page is asked.
            const int first = (opt.value(QStringLiteral("PageIndex")).toInt() - 1) * size;
            QJsonArray page;
            for (int i = qMax(0, first); i < qMin(int(rows->size()), first + size); ++i)
                page.append(rows->at(i));
            return QJsonValue(QJsonObject{{QStringLiteral("total"), total}, {QStringLiteral("rows"), page}});
        });
    }

    void open()
    {
        host.push(screen);
        // Returns only after the first page's answer has been handled.
        QTRY_VERIFY(!paging()->isLoading());
    }

    QList<int> pagesAsked()
    {
        QList<int> pages;
        // The page indexes come in the order the requests were recorded, so the list's length is
        // the number of requests to this operation.
        for (const RecordedRequest &request : requests(operation))
            pages << DeviceScreensSession::opt(request, optMember).value(QStringLiteral("PageIndex")).toInt();
        return pages;
    }

    // The rows on screen as the list shows them.
    QStringList rowTexts() const
    {
        QStringList texts;
        // Only the rows before the load-more row are read, each from column 0's display text.
        for (int row = 0; row < paging()->loadMoreRow(); ++row)
            texts << table->model()->index(row, 0).data().toString();
        return texts;
    }

    void pull(CustomPullToRefresh::Direction direction)
    {
        // Calls the controller's pull handler directly with its own pull control, instead of
        // dragging the view.
        paging()->customPullToRefreshShouldRefresh(paging()->pullToRefresh(), direction);
    }

    // Emits clicked on the load-more row's index, as a tap on that row would.
    void tapLoadMore() { Q_EMIT table->clicked(table->model()->index(paging()->loadMoreRow(), 0)); }

    QString loadMoreText() const { return paging()->loadMoreCell()->lbl()->text(); }

    QString operation;
    QString optMember;
    std::function<QJsonObject(int)> makeRow;
    // QPointer, so it reads null once the host deletes the screen.
    QPointer<Screen> screen;
    QAbstractItemView *table = nullptr;
    std::function<PagedListController *()> paging;
};

void addListRows()
{
    // One row per list kind, for tests that need nothing but the kind.
    QTest::addColumn<QString>("kind");
    QTest::newRow("drives") << QStringLiteral("drives");
    QTest::newRow("bills") << QStringLiteral("bills");
    QTest::newRow("obd devices") << QStringLiteral("obd devices");
}

} // namespace

class PagedReportListsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A service that says it has more rows than it gives: its short page ends the list, nothing is asked
    // again. Every row shows once.
    void aShortPageEndsTheList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("pages");
        // Drives expect pages 1 and 2, so their first page comes back full and the short second
        // page ends the list. Bills and OBD devices get a short first page, which ends the list at
        // once.
        QTest::newRow("drives") << QStringLiteral("drives") << 17 << 25 << QList<int>{1, 2};
        QTest::newRow("bills") << QStringLiteral("bills") << 7 << 25 << QList<int>{1};
        QTest::newRow("obd devices") << QStringLiteral("obd devices") << 3 << 150 << QList<int>{1};
    }

    void aShortPageEndsTheList()
    {
        QFETCH(QString, kind);
        QFETCH(int, held);
        QFETCH(int, total);
        QFETCH(QList<int>, pages);
        ReportList f(kind, held, total);
        f.open();
        // Up to three bottom pulls, stopping once the list reports it is over; the extra pulls
        // would show if a short page were asked again.
        for (int pull = 0; pull < 3 && !f.paging()->isLoadOver(); ++pull) {
            f.pull(CustomPullToRefresh::Bottom);
            QTRY_VERIFY(!f.paging()->isLoading());
        }
        QVERIFY(f.paging()->isLoadOver());
        QCOMPARE(f.pagesAsked(), pages);
        const QStringList shown = f.rowTexts();
        QCOMPARE(shown.size(), held);
        // A set the size of held proves that no row appears twice across pages.
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), held);
        QCOMPARE(f.loadMoreText(), Texts::text("AllLoaded"));
    }

    // A reload (back from a bill, a pull down) leaves the rows and the scroll position as they are while its
    // answer is on the way; the answer then puts the rows in place again, where they were.
    void aReloadKeepsTheRowsWhileItsAnswerIsOnTheWay_data() { addListRows(); }

    void aReloadKeepsTheRowsWhileItsAnswerIsOnTheWay()
    {
        QFETCH(QString, kind);
        ReportList f(kind, 12, 12);
        f.open();
        const QStringList shown = f.rowTexts();
        QScrollBar *bar = f.table->verticalScrollBar();
        // Waits until layout gives the bar a range. The position is then read back, so the later
        // checks compare against the value actually set.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int position = bar->value();

        // Only the next answer is held back, by 400 ms, so the reload can be caught while it is in
        // flight.
        f.session.sim().scriptFault(f.operation, SimFault::delay(400), 1);
        // The bill list reloads on coming back from a bill's detail, opened here from row 3. The
        // other lists reload on a pull down.
        if (kind == QLatin1String("bills")) {
            Q_EMIT f.table->clicked(f.table->model()->index(3, 0));
            QVERIFY(qobject_cast<MobileCartHistoreDetailVC *>(f.host.nav->topViewController()));
            f.host.nav->popViewControllerAnimated(false);
        } else {
            f.pull(CustomPullToRefresh::Top);
        }
        // The two requests are the first page from open and the reload, which asks for page 1
        // again.
        QTRY_COMPARE(f.pagesAsked().size(), 2);
        QCOMPARE(f.pagesAsked().constLast(), 1);
        QVERIFY(f.paging()->isLoading());
        // Lets queued updates run before comparing, so a cleared model or a reset scroll position
        // would show up here.
        QCoreApplication::processEvents();
        QCOMPARE(f.rowTexts(), shown);
        QCOMPARE(bar->value(), position);

        QTRY_VERIFY(!f.paging()->isLoading());
        QCOMPARE(f.rowTexts(), shown);
        // Runs another event pass after the answer so a late scroll reset would be seen.
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), position);
    }

    // After a failed page the load-more row offers to try again; one tap or one pull up asks once more.
    void aFailedPageIsAskedForAgainOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byTap");
        // Six rows: each list both retried by a tap and retried by a pull up.
        for (const char *kind : {"drives", "bills", "obd devices"}) {
            QTest::addRow("%s, tap", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, pull up", kind) << QString::fromLatin1(kind) << false;
        }
    }

    void aFailedPageIsAskedForAgainOnce()
    {
        QFETCH(QString, kind);
        QFETCH(bool, byTap);
        // 105 rows are enough for the first page not to hold them all, so a second page is asked
        // for and can fail.
        ReportList f(kind, 105, 105);
        f.open();
        const qsizetype firstPage = f.rowTexts().size();
        // Only the next request to this operation answers with status 500.
        f.session.sim().scriptFault(f.operation, SimFault::status(500), 1);
        f.pull(CustomPullToRefresh::Bottom);
        QTRY_COMPARE(f.paging()->loadMoreState(), PagedListController::LoadMoreState::Failed);
        QCOMPARE(f.loadMoreText(), Texts::text("LoadFailedTapToRetry"));
        QCOMPARE(f.rowTexts().size(), firstPage);
        closeAlerts();
        // Holds page 1 followed by the page that failed.
        const QList<int> failed = f.pagesAsked();
        QCOMPARE(failed.size(), 2);

        // Two retries in a row with no wait between them; the second arrives while the first is
        // still loading.
        for (int twice = 0; twice < 2; ++twice) {
            if (byTap)
                f.tapLoadMore();
            else
                f.pull(CustomPullToRefresh::Bottom);
        }
        QTRY_VERIFY(!f.paging()->isLoading());
        // Exactly one more request was sent, and it asked for the same page that failed.
        QCOMPARE(f.pagesAsked(), failed + QList<int>{failed.constLast()});
        QVERIFY(f.rowTexts().size() > firstPage);
    }
};

VG_TEST(PagedReportListsTest)
#include "PagedReportListsTest.moc"
