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
#include "SegmentedControl.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TipAnimationView.h"
#include "ValueKinds.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace PlacesTest;

namespace {

// count points "p1".."pN" of type name "Camera N", as the service pages them.
void servePoints(ServiceSimulator &sim, int count)
{
    sim.addOperation(QStringLiteral("SearchEDOGData"), [count](const ServiceSimulator::Call &call) {
        const QJsonObject opt = call.body().value(QStringLiteral("Opt")).toObject();
        const int index = opt.value(QStringLiteral("PageIndex")).toInt();
        const int size = opt.value(QStringLiteral("PageSize")).toInt();
        QJsonArray rows;
        for (int i = (index - 1) * size; i < std::min(count, index * size); ++i) {
            rows.append(QJsonObject{{QStringLiteral("_id"), QStringLiteral("p%1").arg(i + 1)},
                                    {QStringLiteral("Name"), QStringLiteral("8600%1").arg(i + 1)},
                                    {QStringLiteral("TypeName"), QStringLiteral("Camera %1").arg(i + 1)},
                                    {QStringLiteral("Lat"), 22.5 + i * 0.001},
                                    {QStringLiteral("Lng"), 114.0 + i * 0.001},
                                    {QStringLiteral("Type"), 1},
                                    {QStringLiteral("Speed"), 60}});
        }
        return QJsonValue(QJsonObject{{QStringLiteral("total"), count}, {QStringLiteral("rows"), rows}});
    });
    sim.addOperation(QStringLiteral("DeleteEDOGData"), [](const ServiceSimulator::Call &) { return QJsonValue(true); });
}

QStringList pointIds(const CloudDogTV &screen)
{
    QStringList ids;
    for (const EDogData &point : screen.model()->points())
        ids.append(point.dogID.toString());
    return ids;
}

struct CloudDogHost
{
    explicit CloudDogHost(bool picker, const QString &account = QStringLiteral("demo"))
        : session(account)
    {
        auto *screen = new CloudDogTV;
        screen->setIsCloudDog(picker);
        host = std::make_unique<ScreenHost<CloudDogTV>>(screen);
    }
    CloudDogTV &screen() { return *host->screen; }
    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }

    DeviceScreensSession session;
    std::unique_ptr<ScreenHost<CloudDogTV>> host;
};

} // namespace

// The speed-camera screen: devices, cards, the paged list, delete and the point's map.
class CloudDogTVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Screen::setAnimationsEnabled(false); }
    void cleanup() { closeAlerts(); }

    void pickerShowsTheFirstThreeOfFivePointsAsCards()
    {
        CloudDogHost host(true);
        servePoints(host.session.sim(), 5);
        host.screen().refresh();
        QTRY_COMPARE(host.screen().threeEDogView().size(), 3);
        QTRY_VERIFY(!host.screen().isLoadingThree());
        const QList<EDogView *> cards = host.screen().threeEDogView();
        QCOMPARE(cards.at(2)->nameLabel()->text(), QStringLiteral("Camera 3"));
        QCOMPARE(cards.at(0)->speedLabel()->text(), Texts::text(QStringLiteral("speed_limit")).arg(QStringLiteral("60")));
        QCOMPARE(cards.at(0)->geometry(), QRect(15, 220, 290, 50));
        QVERIFY(host.screen().addEdogView()->isVisible());
        QVERIFY(!host.screen().savatableView()->isVisible());
        // A tap on the third card opens the third point.
        QTest::mouseClick(cards.at(2), Qt::LeftButton, {}, QPoint(250, 40));
        auto *map = qobject_cast<DogLocationViewController *>(host.host->nav->topViewController());
        QVERIFY(map);
        QCOMPARE(map->dogData().dogID.toString(), QStringLiteral("p3"));
    }

    void theListPagesAndEndsAndARefreshDuringALoadAppliesOnlyTheNewest()
    {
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
        const qsizetype asked = host.requests(QStringLiteral("SearchEDOGData")).size();
        screen.paging()->tapLoadMore();
        QTest::qWait(20);
        QCOMPARE(host.requests(QStringLiteral("SearchEDOGData")).size(), asked);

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
        QTRY_COMPARE(screen.paging()->loadMoreState(), PagedListController::LoadMoreState::Failed);
        host.session.sim().clearFaults();
        QCOMPARE(screen.model()->points().size(), 10);
        QVERIFY(!screen.paging()->isLoadOver());
        // No "0 reported" banner for a page that never came.
        const QString none = Texts::text(QStringLiteral("get_edog_count")).arg(0);
        for (const TipAnimationView *tip : screen.findChildren<TipAnimationView *>())
            QVERIFY(tip->lblTitle()->text() != none);
        screen.paging()->tapLoadMore();
        QTRY_COMPARE(screen.model()->points().size(), 14);
    }

    void theDealersDropDownAppendsThePagePastAHundred()
    {
        CloudDogHost host(true, QStringLiteral("dealer"));
        CloudDogTV &screen = host.screen();
        screen.doDeviceList();
        QVERIFY(screen.deviceListView()->isVisible());
        QTRY_VERIFY(!screen.isLoadingDevices());
        QTRY_COMPARE(screen.deviceDataList().size(), 100);
        const QJsonObject first = DeviceScreensSession::opt(host.requests(QStringLiteral("GetDeviceList")).constLast());
        QCOMPARE(first.value(QStringLiteral("DeviceType")).toInt(), 13);
        QCOMPARE(first.value(QStringLiteral("PageIndex")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("PageSize")).toInt(), 100);
        QCOMPARE(first.value(QStringLiteral("IncludLow")).toBool(), true);
        QCOMPARE(host.requests(QStringLiteral("GetDeviceList")).constLast().header("Cookie"), host.session.cookie().toUtf8());
        const QString hundredth = screen.deviceTableView()->item(99)->text();
        QCOMPARE(screen.deviceTableView()->count(), 101);   // the row that loads more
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

    void aFailedDeviceLoadKeepsTheRowsAndSaysSo()
    {
        CloudDogHost host(true);
        CloudDogTV &screen = host.screen();
        screen.doDeviceList();
        QTRY_VERIFY(!screen.isLoadingDevices());
        const qsizetype held = screen.deviceDataList().size();
        QVERIFY(held > 0);
        Helper::setNoticeTiming({std::chrono::milliseconds(300), std::chrono::milliseconds(1)});
        host.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::status(500), 1);
        screen.loadAllDevice();
        QTRY_VERIFY(!screen.isLoadingDevices());
        QCOMPARE(screen.deviceDataList().size(), held);
        QCOMPARE(noticesOver(&screen), QStringList{Texts::text(QStringLiteral("bad_netword"))});
    }

    void addingNeedsADeviceAndThenOpensTheReportAndTheListAfter()
    {
        CloudDogHost host(true);
        CloudDogTV &screen = host.screen();
        screen.doAddEdogData();
        QTRY_COMPARE(openAlerts().size(), 1);
        QCOMPARE(openAlerts().constFirst()->message(), Texts::text(QStringLiteral("note_device")));
        closeAlerts();
        screen.doDeviceList();
        QTRY_VERIFY(!screen.deviceDataList().isEmpty());
        screen.selectDeviceRow(0);
        screen.doAddEdogData();
        auto *report = qobject_cast<CloudDogVC *>(host.host->nav->topViewController());
        QVERIFY(report);
        QCOMPARE(report->deviceInfo()->Serialnumber, screen.selectdDevice()->Serialnumber);
        host.host->nav->popViewControllerAnimated(false);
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
        host.session.sim().scriptFault(QStringLiteral("DeleteEDOGData"), SimFault::delay(200), 1);
        screen.deletePoint(2);   // "p3"
        // Meanwhile the list starts over, one page further along than before.
        screen.refresh();
        QTRY_COMPARE(screen.model()->points().size(), 10);
        screen.paging()->tapLoadMore();
        QTRY_COMPARE(screen.model()->points().size(), 14);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(pointIds(screen).size(), 13);
        QVERIFY(!pointIds(screen).contains(QStringLiteral("p3")));
        const QJsonObject deleted{{QStringLiteral("id"), QStringLiteral("p3")}};
        QCOMPARE(host.requests(QStringLiteral("DeleteEDOGData")).constFirst().json.toObject(), deleted);
    }

    void aFailedDeleteKeepsTheRow()
    {
        CloudDogHost host(false);
        servePoints(host.session.sim(), 4);
        CloudDogTV &screen = host.screen();
        QTRY_COMPARE(screen.model()->points().size(), 4);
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
        screen.didSelectPoint(1);
        auto *map = qobject_cast<DogLocationViewController *>(host.host->nav->topViewController());
        QVERIFY(map);
        QCOMPARE(map->mapView()->annotations().size(), 1);
        const auto pin = map->mapView()->annotations().constFirst();
        QCOMPARE(pin->coordinate(), QGeoCoordinate(22.501, 114.001));
        QCOMPARE(pin->title(), QStringLiteral("Camera 2"));
        QCOMPARE(pin->subtitle(), QStringLiteral("86002"));
        QVERIFY(std::abs(map->mapView()->region().center.latitude() - 22.501) < 1e-6);
        host.host->nav->pushViewController(new Screen, false);
        QVERIFY(map->mapView()->annotations().isEmpty());
    }
};

VG_TEST(CloudDogTVTest)
#include "CloudDogTVTest.moc"
