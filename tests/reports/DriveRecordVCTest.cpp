/*
 * Tests DriveRecordVC, a paged list of the SUV's drives that shows a detail folder under a tapped
 * row. DrivesFixture builds pages of ten with drive and page, scripts each page before the pull or
 * push that asks for it, and records the requests. The tests cover paging by bottom and top pulls
 * and by covering and uncovering the screen, a list that shifts while being paged, failures,
 * opening and closing the folder, and arrows checked by pixel comparison of a grab. Static text
 * helpers of DriveRecordCell and DriveRecordDetailVC are checked with records from record.
 */
#include "ReportsFixture.h"

#include "AppConfig.h"
#include "CustomPullToRefresh.h"
#include "DriveRecordCell.h"
#include "DriveRecordDetailVC.h"
#include "DriveRecordVC.h"
#include "FaultRows.h"
#include "FolderTableView.h"
#include "Images.h"
#include "LoadingCell.h"
#include "PagedRowsModel.h"
#include "RouteListVC.h"
#include "SimMovingList.h"
#include "Singleton.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>

#include <algorithm>

using namespace ReportsTest;

namespace {

const QString kDrives = QStringLiteral("SearchDriverRecord");
// Drive i starts i days after this instant.
const QDateTime kFirstStart(QDate(2014, 5, 3), QTime(8, 5, 9));
// The simulator's present for its own drives. Their times follow local midnights: late in the evening, when the
// day's drives have ended, on a day without a change of clocks, the drives are the same in every zone.
const QDateTime kSimNow(QDate(2026, 1, 14), QTime(22, 0));
constexpr int kSuvDrives = 38;   // in the simulator at kSimNow

// Starts index days after kFirstStart, counting 86400 s per day in 64 bits, and ends 3891 s (1 h 4
// min 51 s) later, so 08:05:09 runs to 09:10:00. The readings are V041 12345 at the start, and
// V041 12400 with V045 2500 at the end.
QJsonObject drive(int index)
{
    const QDateTime start = kFirstStart.addSecs(index * 86400LL);
    return QJsonObject{{QStringLiteral("_id"), index},
                       {QStringLiteral("Serialnumber"), kObdSuv},
                       {QStringLiteral("StartTime"), QStringLiteral("/Date(%1)/").arg(start.toMSecsSinceEpoch())},
                       {QStringLiteral("EndTime"), QStringLiteral("/Date(%1)/").arg(start.addSecs(3891).toMSecsSinceEpoch())},
                       {QStringLiteral("StartObdInfo"), QJsonObject{{QStringLiteral("V041"), QStringLiteral("12345")}}},
                       {QStringLiteral("EndObdInfo"),
                        QJsonObject{{QStringLiteral("V041"), QStringLiteral("12400")}, {QStringLiteral("V045"), QStringLiteral("2500")}}}};
}

// Page pageIndex (from 1) of a device with total drives.
QByteArray page(int total, int pageIndex)
{
    QJsonArray rows;
    // Page p holds indices from (p-1)*10 up to min(total, p*10)-1. With 25 drives, page 3 holds
    // 20..24 and page 4 would have no rows.
    for (int i = (pageIndex - 1) * 10; i < qMin(total, pageIndex * 10); ++i)
        rows.append(drive(i));
    // Wrapped as {"d":{"total":total,"rows":[...]}} in compact JSON.
    return QJsonDocument(QJsonObject{{QStringLiteral("d"), QJsonObject{{QStringLiteral("total"), total}, {QStringLiteral("rows"), rows}}}})
        .toJson(QJsonDocument::Compact);
}

// Every fully opaque pixel of the arrow image shows at `at` in the picture (whatever the row's background).
bool showsArrow(const QImage &picture, QPoint at, bool up)
{
    // The arrow is taken at the drawn size of 16 by 16 and converted to ARGB32, so pixel and
    // qAlpha read plain values.
    const QImage arrow = Images::image(DriveRecordCell::arrowImageName(up), QSize(16, 16))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < arrow.height(); ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            const QRgb pixel = arrow.pixel(x, y);
            // Partly transparent pixels blend with the row beneath them, so only fully opaque ones
            // are compared.
            if (qAlpha(pixel) < 255)
                continue;
            ++opaque;
            // Only the colour channels are compared, so alpha in the grab does not matter.
            if ((picture.pixel(at + QPoint(x, y)) & 0xffffff) != (pixel & 0xffffff))
                return false;
        }
    }
    // An image with no opaque pixel would match anywhere, so it counts as not shown.
    return opaque > 0;
}

// Where the arrow of row stands: 8 px from the right, centred on the row itself (not on an open folder).
QPoint arrowOrigin(const FolderTableView *table, int row)
{
    QRect rect = table->visualRect(table->model()->index(row, 0));
    // An open row's visual rect also spans the folder below it, so the folder's height is cut off
    // before centring.
    if (table->openRow() == row)
        rect.setHeight(rect.height() - table->folderHeight());
    // For a 16 px arrow, the left edge is 8 + 16 px in from the row's right edge, and the top is 8
    // px above the row's centre.
    return {rect.right() - 8 - 16, rect.center().y() - 8};
}

// Both OBD infos are always present. startKm goes to the start's v041, endKm to the end's v041 and
// fuel to the end's v045, and nullopt leaves that reading unset.
DriverRecord record(const QDateTime &start, const QDateTime &end, const std::optional<QString> &startKm,
                    const std::optional<QString> &endKm, const std::optional<QString> &fuel)
{
    DriverRecord r;
    r.startTime = start;
    r.endTime = end;
    r.startObdInfo = OBDInfo{};
    r.startObdInfo->v041 = startKm;
    r.endObdInfo = OBDInfo{};
    r.endObdInfo->v041 = endKm;
    r.endObdInfo->v045 = fuel;
    return r;
}

struct DrivesFixture : ScreenFixture
{
    void open(int total)
    {
        // m_total is set first because scriptPage builds the page from it.
        m_total = total;
        scriptPage(1);
        push();
    }

    // The list of the SUV's drives as the simulator has them.
    void push()
    {
        // The serial number is set before the push, since appearing sends the first request.
        list = new DriveRecordVC;
        list->setSerialNumber(kObdSuv);
        host.push(list);
    }

    // Must run before the request it answers goes out.
    void scriptPage(int pageIndex) { session.sim().scriptFault(kDrives, SimFault::status(200, page(m_total, pageIndex)), 1); }

    // Calls the pull handler directly as a bottom pull, which asks for the next page; pullDown
    // does the same for a top pull, which refreshes.
    void pullUp() { list->paging()->customPullToRefreshShouldRefresh(list->paging()->pullToRefresh(), CustomPullToRefresh::Bottom); }
    void pullDown() { list->paging()->customPullToRefreshShouldRefresh(list->paging()->pullToRefresh(), CustomPullToRefresh::Top); }

    QString loadMoreText() const
    {
        // No load-more cell gives an empty text.
        LoadingCell *cell = list->paging()->loadMoreCell();
        return cell ? cell->lbl()->text() : QString();
    }

    // Reads PageIndex from the opt of the last kDrives request, so at least one request must have
    // been recorded.
    int lastPageIndex() { return DeviceScreensSession::opt(requests(kDrives).constLast(), QStringLiteral("opt")).value(QStringLiteral("PageIndex")).toInt(); }

    QPointer<DriveRecordVC> list;
    int m_total = 0;
};

} // namespace

class DriveRecordVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pagesOfTwentyFiveDrives()
    {
        DrivesFixture f;
        // Twenty-five drives come in three pages: 10, 20, then 25.
        f.open(25);
        QCOMPARE(f.list->title(), Texts::text("drive_record"));
        QTRY_COMPARE(f.list->drives().size(), 10);
        const QJsonObject expected{{QStringLiteral("Serialnumber"), kObdSuv},
                                   {QStringLiteral("PageSize"), 10},
                                   {QStringLiteral("PageIndex"), 1}};
        // The first request asks for page 1 of size 10 for the SUV.
        QCOMPARE(DeviceScreensSession::opt(f.requests(kDrives).constFirst(), QStringLiteral("opt")), expected);
        QCOMPARE(QString::fromLatin1(f.requests(kDrives).constFirst().header("Cookie")), f.session.cookie());
        QTRY_COMPARE(f.loadMoreText(), Texts::text("PullToLoadMore"));

        f.scriptPage(2);
        f.pullUp();
        QTRY_COMPARE(f.list->drives().size(), 20);
        QCOMPARE(f.lastPageIndex(), 2);

        // Leaving for the route list and coming back asks for page 3.
        f.scriptPage(3);
        f.host.cover();
        f.host.uncover();
        QTRY_COMPARE(f.list->drives().size(), 25);
        QCOMPARE(f.lastPageIndex(), 3);
        QTRY_COMPARE(f.loadMoreText(), Texts::text("AllLoaded"));

        // Complete: neither a pull up nor a return asks again.
        f.pullUp();
        f.host.cover();
        f.host.uncover();
        // Waiting for idle lets any stray request get recorded before the count.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.requests(kDrives).size(), 3);

        // A pull down starts again from page 1.
        f.scriptPage(1);
        f.pullDown();
        // The refresh is recorded as a fourth request.
        QTRY_COMPARE(f.requests(kDrives).size(), 4);
        QCOMPARE(f.lastPageIndex(), 1);
        QTRY_COMPARE(f.list->drives().size(), 10);
    }

    // A drive added at the top of the list before each page after the first brings a drive held onto that page:
    // paging goes on to the end, each drive once.
    void aMovingListPagesToItsEnd()
    {
        DrivesFixture f;
        // At this simulated time the SUV has exactly kSuvDrives drives.
        f.session.sim().setNow(kSimNow);
        // Every row the moving list adds starts n days before kFirstStart and lasts 600 s, so any
        // added row would start at or before kFirstStart.
        SimMovingList::install(f.session.sim(), kDrives, [](QJsonObject row, int n) {
            const auto date = [](const QDateTime &at) {
                return QStringLiteral("/Date(%1)/").arg(at.toMSecsSinceEpoch());
            };
            const QDateTime start = kFirstStart.addDays(-n);
            row.insert(QStringLiteral("StartTime"), date(start));
            row.insert(QStringLiteral("EndTime"), date(start.addSecs(600)));
            return row;
        });
        f.push();
        QTRY_COMPARE(f.list->drives().size(), 10);
        // At most 10 pulls, so a list that never reports its end stops the loop. Each pull waits
        // for its load to end before the next.
        for (int pull = 0; pull < 10 && !f.list->paging()->isLoadOver(); ++pull) {
            f.pullUp();
            QTRY_VERIFY(!f.list->paging()->isLoading());
        }

        QSet<QDateTime> starts;
        for (const DriverRecord &drive : f.list->drives())
            starts.insert(*drive.startTime);
        QCOMPARE(f.list->drives().size(), kSuvDrives);
        // As many distinct starts as drives means no drive came twice.
        QCOMPARE(starts.size(), kSuvDrives);
        const auto gained = [](const QDateTime &start) { return start <= kFirstStart; };
        // No added row made it into the list.
        QVERIFY(std::none_of(starts.cbegin(), starts.cend(), gained));
        QVERIFY(f.list->paging()->isLoadOver());
        QList<int> pages;
        for (const RecordedRequest &request : f.requests(kDrives))
            pages << DeviceScreensSession::opt(request, QStringLiteral("opt"))
                         .value(QStringLiteral("PageIndex"))
                         .toInt();
        // Five page requests in order, none repeated.
        QCOMPARE(pages, (QList<int>{1, 2, 3, 4, 5}));
    }

    void sevenAndNoDrives_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("rowText");
        // Seven drives fit one page and end as AllLoaded. No drives show no_drive_record in the
        // load-more row.
        QTest::newRow("7") << 7 << Texts::text("AllLoaded");
        QTest::newRow("0") << 0 << Texts::text("no_drive_record");
    }

    void sevenAndNoDrives()
    {
        QFETCH(int, total);
        QFETCH(QString, rowText);
        DrivesFixture f;
        f.open(total);
        QTRY_VERIFY(f.list->paging()->isLoadOver());
        QCOMPARE(f.list->drives().size(), total);
        QTRY_COMPARE(f.loadMoreText(), rowText);
        f.host.cover();
        f.host.uncover();
        QTRY_VERIFY(DeviceScreensSession::idle());
        // A finished list does not ask again on return.
        QCOMPARE(f.requests(kDrives).size(), 1);
    }

    void failuresAlertOnceAndKeepTheDrives_data()
    {
        addReadFaultRows();
    }

    void failuresAlertOnceAndKeepTheDrives()
    {
        QFETCH(SimFault, fault);
        DrivesFixture f;
        f.open(25);
        QTRY_COMPARE(f.list->drives().size(), 10);
        f.session.sim().scriptFault(kDrives, fault);
        f.pullUp();
        // The 20 s timeout leaves room for slow faults. Exactly one failure alert appears.
        QTRY_COMPARE_WITH_TIMEOUT(alertMessages(), QStringList{Texts::text("failure")}, 20000);
        QCOMPARE(f.list->drives().size(), 10);
        // Unlike DeviceOBDVC, a failure here shows an alert and no notice.
        QVERIFY(notices(f.list).isEmpty());
        QVERIFY(!f.list->paging()->isLoading());
        // Closing the alert lets the next count start from zero.
        closeAlerts();
        // A failed first page of a refresh brings the drives back rather than an empty list.
        f.pullDown();
        // The refresh fails with one new alert and still shows the ten drives.
        QTRY_COMPARE_WITH_TIMEOUT(alertMessages().size(), 1, 20000);
        QCOMPARE(f.list->drives().size(), 10);
    }

    void folderOpensUnderTheRow()
    {
        DrivesFixture f;
        f.open(7);
        QTRY_COMPARE(f.list->drives().size(), 7);
        FolderTableView *table = f.list->tableView();
        // Row 2 is drive(2), starting two days after kFirstStart. Its text joins start and end
        // with the drive_time_joiner text.
        const QModelIndex third = table->model()->index(2, 0);
        QCOMPARE(third.data().toString(), QStringLiteral("05/05/2014 08:05:09") + Texts::text("drive_time_joiner")
                                              + QStringLiteral("05/05/2014 09:10:00"));
        // Row 3's position is taken before opening, to measure the room the detail takes.
        const int fourthTop = table->visualRect(table->model()->index(3, 0)).top();

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(third).center());
        QVERIFY(table->isFolderOpen());
        QCOMPARE(table->openRow(), 2);
        QCOMPARE(f.list->selectIndex(), 2);
        QVERIFY(f.list->openDetail());
        QCOMPARE(table->folderContent(), f.list->openDetail());
        // Scrolling is off while the folder is open.
        QVERIFY(!table->verticalScrollBar()->isEnabled());
        // The rows below make room for the detail.
        QCOMPARE(table->visualRect(table->model()->index(3, 0)).top(), fourthTop + DriveRecordDetailVC::kHeight);

        // Its button opens the route list of the configuration, as the app loads it at launch.
        Singleton::shared().setPlistDic(AppConfig::dictionary());
        f.list->openDetail()->moreDetailBtn()->click();
        auto *routes = qobject_cast<RouteListVC *>(f.host.nav->topViewController());
        QVERIFY(routes);
        QCOMPARE(routes->driveRecord()._id, f.list->drives().at(2)._id);
        // The route list shows one table row per entry of its data list.
        QCOMPARE(routes->dataList().size(), 4);
        QCOMPARE(routes->tableView()->count(), 4);
        // The pop is not animated, so the drive list is on top again before the next click.
        f.host.nav->popViewControllerAnimated(false);

        // A press outside the detail closes the folder and taps nothing.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QVERIFY(!table->isFolderOpen());
        QVERIFY(table->verticalScrollBar()->isEnabled());
        QCOMPARE(table->visualRect(table->model()->index(3, 0)).top(), fourthTop);
        // QTRY is used because the detail goes away some time after the close, not at once.
        QTRY_VERIFY(!f.list->openDetail());
    }

    // A press on the detail (beside its texts, or on one) leaves the folder open and taps no row.
    void aPressInsideTheDetailKeepsTheFolder()
    {
        DrivesFixture f;
        f.open(7);
        QTRY_COMPARE(f.list->drives().size(), 7);
        FolderTableView *table = f.list->tableView();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(2, 0)).center());
        QVERIFY(table->isFolderOpen());
        const QPointer<DriveRecordDetailVC> detail = f.list->openDetail();
        QVERIFY(detail);

        // Clicks near two opposite corners of the detail and then on one of its labels, found by
        // object name.
        QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(detail->width() - 3, detail->height() - 3));
        QTest::mouseClick(detail->findChild<QLabel *>(QStringLiteral("kaishishijian")), Qt::LeftButton);
        QVERIFY(table->isFolderOpen());
        QCOMPARE(table->openRow(), 2);
        // It is the same detail instance, not one rebuilt by the clicks.
        QCOMPARE(f.list->openDetail(), detail.data());

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QVERIFY(!table->isFolderOpen());
    }

    // The open row's arrow points up, every other one down; closing turns it down again, also once the
    // row has been scrolled away and back.
    void arrowPointsUpWhileTheFolderIsOpen()
    {
        DrivesFixture f;
        f.open(25);
        QTRY_COMPARE(f.list->drives().size(), 10);
        FolderTableView *table = f.list->tableView();
        const auto arrows = [table] {
            // Grabs the viewport and looks for each of the first four rows' arrows in the picture.
            const QImage picture = table->viewport()->grab().toImage();
            QList<bool> up;
            for (int row = 0; row < 4; ++row) {
                const bool showsUp = showsArrow(picture, arrowOrigin(table, row), true);
                const bool showsDown = showsArrow(picture, arrowOrigin(table, row), false);
                if (showsUp == showsDown)
                    return QList<bool>();   // neither or both: no arrow to tell
                up << showsUp;
            }
            return up;
        };
        QCOMPARE(arrows(), (QList<bool>{false, false, false, false}));

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(2, 0)).center());
        QVERIFY(table->isFolderOpen());
        QCOMPARE(arrows(), (QList<bool>{false, false, true, false}));

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QVERIFY(!table->isFolderOpen());
        // Scrolling to the bottom and back moves row 2 out of view and repaints it when it
        // returns.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        table->verticalScrollBar()->setValue(0);
        QCOMPARE(arrows(), (QList<bool>{false, false, false, false}));
    }

    // While a folder is open the list holds still: neither the wheel nor a drag at either end pulls it,
    // so no page is asked for and the folder is not swept away by a refresh.
    void openFolderHoldsAgainstPulls_data()
    {
        QTest::addColumn<bool>("atBottom");
        QTest::addColumn<bool>("byWheel");
        QTest::newRow("wheel at the top") << false << true;
        QTest::newRow("wheel at the bottom") << true << true;
        QTest::newRow("drag at the top") << false << false;
        QTest::newRow("drag at the bottom") << true << false;
    }

    void openFolderHoldsAgainstPulls()
    {
        QFETCH(bool, atBottom);
        QFETCH(bool, byWheel);
        DrivesFixture f;
        f.open(25);
        QTRY_COMPARE(f.list->drives().size(), 10);
        // Waiting for idle first means the first page's request is done before the count.
        QTRY_VERIFY(DeviceScreensSession::idle());
        // Scripts the page a pull at this end would ask for, so a wrongly sent request would be
        // answered and change the counts.
        f.scriptPage(atBottom ? 2 : 1);
        FolderTableView *table = f.list->tableView();
        QWidget *viewport = table->viewport();
        CustomPullToRefresh *pull = f.list->paging()->pullToRefresh();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QVERIFY(table->isFolderOpen());
        QScrollBar *bar = table->verticalScrollBar();
        // The list must be scrollable, or both ends would be the same position.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(atBottom ? bar->maximum() : bar->minimum());
        // Away from the folder's content: the first row at the top, the last one at the bottom.
        const QPoint where(viewport->width() / 2, atBottom ? viewport->height() - 20 : 20);
        QVERIFY(!table->folderContent()->geometry().contains(where));
        // Positive moves toward a pull at the top and negative at the bottom, matching the end the
        // list is scrolled to.
        const int sign = atBottom ? -1 : 1;

        if (byWheel) {
            for (int notch = 0; notch < 3; ++notch) {
                // An angle delta of 120 is one wheel notch.
                QWheelEvent wheel(where, viewport->mapToGlobal(where), QPoint(), QPoint(0, sign * 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(viewport, &wheel);
                QVERIFY(!pull->isPulling());
            }
            QVERIFY(table->isFolderOpen());
        } else {
            const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
                // Moves carry no changing button but hold the left button down; press and release
                // name the left button.
                QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                  buttons, Qt::NoModifier);
                QCoreApplication::sendEvent(viewport, &event);
            };
            send(QEvent::MouseButtonPress, where, Qt::LeftButton);
            for (int step = 1; step <= 6; ++step) {
                // Six steps of 15 px drag 90 px in all.
                send(QEvent::MouseMove, where + QPoint(0, sign * step * 15), Qt::LeftButton);
                QVERIFY(!pull->isPulling());
            }
            send(QEvent::MouseButtonRelease, where + QPoint(0, sign * 90), Qt::NoButton);
            // The press closed the folder, and did nothing else.
            QVERIFY(!table->isFolderOpen());
        }
        // Nothing was pulled and no refresh started.
        QCOMPARE(pull->pullDistance(), 0);
        QVERIFY(!pull->isRefreshing());
        QTRY_VERIFY(DeviceScreensSession::idle());
        // Still only the first request.
        QCOMPARE(f.requests(kDrives).size(), 1);
        QCOMPARE(f.list->drives().size(), 10);
    }

    // The two times of a row are joined in the interface's language.
    void titleJoinsTheTimesInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("05/03/2014 08:05:09 – 05/03/2014 09:10:00");
        QTest::newRow("zh_CN") << QStringLiteral("zh-Hans") << QStringLiteral("05/03/2014 08:05:09至05/03/2014 09:10:00");
    }

    void titleJoinsTheTimesInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        // Saves the language so it can be restored.
        const QString before = Texts::language();
        Texts::useLanguages({language});
        const QString text = DriveRecordCell::titleText(
            record(kFirstStart, kFirstStart.addSecs(3891), std::nullopt, std::nullopt, std::nullopt));
        // Restored before QCOMPARE, because a failing compare leaves the test at once and would
        // keep the other language for later tests. Texts::language gives "zh_CN", while
        // useLanguages takes "zh-Hans".
        Texts::useLanguages({before == QLatin1String("zh_CN") ? QStringLiteral("zh-Hans") : QStringLiteral("en")});
        QCOMPARE(text, title);
    }

    void detailValues_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("takeTime");
        // 3891 s makes 1 h 4 min, with 51 s dropped. 2730 s makes 45 min, 3600 s makes 1 h 0 min
        // and 59 s makes 0 min. -90 s gives -1, since integer division truncates toward zero.
        QTest::newRow("3891 s") << 3891LL << Texts::text("take_timeL").arg(1).arg(4);
        QTest::newRow("2730 s") << 2730LL << Texts::text("take_time").arg(45);
        QTest::newRow("3600 s") << 3600LL << Texts::text("take_timeL").arg(1).arg(0);
        QTest::newRow("59 s") << 59LL << Texts::text("take_time").arg(0);
        QTest::newRow("-90 s") << -90LL << Texts::text("take_time").arg(-1);
    }

    void detailValues()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, takeTime);
        const DriverRecord r = record(kFirstStart, kFirstStart.addSecs(seconds), QStringLiteral("12345"),
                                      QStringLiteral("12400"), QStringLiteral("2500"));
        QCOMPARE(DriveRecordDetailVC::takeTimeText(r), takeTime);
        // Mileage is 12400 - 12345 = 55. A fuel reading of 2500 shows as 2.5.
        QCOMPARE(DriveRecordDetailVC::mileageText(r), Texts::text("mileageL").arg(55));
        QCOMPARE(DriveRecordDetailVC::oilText(r), Texts::text("oilL").arg(QStringLiteral("2.5")));
        // The start date reads as year-month-day with seconds.
        QCOMPARE(DriveRecordDetailVC::dateText(r.startTime), QStringLiteral("2014-05-03 08:05:09"));
    }

    void detailReadings_data()
    {
        QTest::addColumn<std::optional<QString>>("startKm");
        QTest::addColumn<std::optional<QString>>("endKm");
        QTest::addColumn<QString>("mileage");
        const QString mileageL = Texts::text("mileageL");
        // The fraction is dropped, so 12345.9 counts as 12345 and the mileage is 55.
        QTest::newRow("fraction counts whole") << std::optional<QString>(QStringLiteral("12345.9"))
                                               << std::optional<QString>(QStringLiteral("12400")) << mileageL.arg(55);
        // A difference of 5000000000 does not fit in 32 bits, so the reading must be taken as a
        // 64-bit number.
        QTest::newRow("beyond 32 bits") << std::optional<QString>(QStringLiteral("1"))
                                        << std::optional<QString>(QStringLiteral("5000000001")) << mileageL.arg(5000000000LL);
        // A missing reading, or one that does not start with a number, gives an empty mileage
        // text.
        QTest::newRow("missing start") << std::optional<QString>() << std::optional<QString>(QStringLiteral("12400"))
                                       << QString();
        QTest::newRow("no leading number") << std::optional<QString>(QStringLiteral("abc"))
                                           << std::optional<QString>(QStringLiteral("12400")) << QString();
    }

    void detailReadings()
    {
        QFETCH(std::optional<QString>, startKm);
        QFETCH(std::optional<QString>, endKm);
        QFETCH(QString, mileage);
        const DriverRecord r = record(kFirstStart, kFirstStart, startKm, endKm, std::nullopt);
        QCOMPARE(DriveRecordDetailVC::mileageText(r), mileage);
        // With no fuel reading, the oil text still shows 0.
        QCOMPARE(DriveRecordDetailVC::oilText(r), Texts::text("oilL").arg(QStringLiteral("0")));
        DriverRecord none;
        // A default record has no times, so its duration text is empty.
        QCOMPARE(DriveRecordDetailVC::takeTimeText(none), QString());
    }
};

VG_TEST(DriveRecordVCTest)
#include "DriveRecordVCTest.moc"
