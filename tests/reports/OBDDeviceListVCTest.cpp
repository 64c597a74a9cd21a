/*
 * Checks the OBD device list screen. On opening it sends GetDeviceList for the demo login, with
 * page 1 of 100, DeviceType 13, and a null serial and name. Only OBD devices appear, and a banner
 * counts the devices the list holds. A search fills DeviceName and starts again at page 1. The
 * relogin notice reloads with the filter still in force, and cancelling the search clears the
 * filter. A tap makes the device current, stores it, and opens its dashboard. ObdListFixture
 * pushes the list, reads the last request's opt, and drives the search prompt.
 */
#include "ReportsFixture.h"

#include "DBManager.h"
#include "FaultRows.h"
#include "NotificationCenter.h"
#include "OBDDeviceListVC.h"
#include "PagedRowsModel.h"
#include "SearchPromptAlert.h"
#include "Singleton.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TipAnimationView.h"
#include "ValueKinds.h"
#include "VehicleOBDVC.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using namespace ReportsTest;

namespace {

const QString kList = QStringLiteral("GetDeviceList");

struct ObdListFixture : ScreenFixture
{
    void open()
    {
        list = new OBDDeviceListVC;
        host.push(list);
    }

    // Decodes the opt of the most recent GetDeviceList request, using opt's default key.
    QJsonObject lastOpt() { return DeviceScreensSession::opt(requests(kList).constLast()); }

    QStringList serials() const
    {
        QStringList all;
        for (const MobileDeviceAndLocation &device : list->devices())
            all << ValueKinds::display(device.Serialnumber);
        return all;
    }

    QStringList banners() const { return ScreenProbes::banners(list); }

    // QVERIFY returns only from this helper, so a missing prompt fails the test but does not stop
    // the caller's next lines.
    void search(const QString &text)
    {
        list->searchItem()->click();
        QVERIFY(list->paging()->searchPrompt());
        // The search text goes into the prompt's field named passwordField, and the kSearchIndex
        // button starts the search.
        list->paging()->searchPrompt()->passwordField()->setText(text);
        list->paging()->searchPrompt()->clickButton(SearchPromptAlert::kSearchIndex);
    }

    LastingOverlays overlays{LastingOverlays::Banners::Lasting};
    QPointer<OBDDeviceListVC> list;
};

} // namespace

class OBDDeviceListVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsTheObdDevicesOfTheAccount()
    {
        ObdListFixture f;
        f.open();
        QCOMPARE(f.list->title(), Texts::text("obd_info_list"));
        QTRY_COMPARE(f.requests(kList).size(), 1);
        // A null Serialnumber and a null DeviceName mean no filter. PageSize is 100.
        const QJsonObject expected{{QStringLiteral("LoginName"), QStringLiteral("demo")},
                                   {QStringLiteral("IncludLow"), true},
                                   {QStringLiteral("PageIndex"), 1},
                                   {QStringLiteral("PageSize"), 100},
                                   {QStringLiteral("Serialnumber"), QJsonValue::Null},
                                   {QStringLiteral("DeviceName"), QJsonValue::Null},
                                   {QStringLiteral("DeviceType"), 13}};
        QCOMPARE(f.lastOpt(), expected);
        QCOMPARE(QString::fromLatin1(f.requests(kList).constFirst().header("Cookie")), f.session.cookie());
        QTRY_VERIFY(!f.list->devices().isEmpty());
        QVERIFY(f.serials().contains(kObdSuv));
        // The family car is not an OBD device and must not be listed.
        QVERIFY(!f.serials().contains(kFamilyCar));
        // One page of answers ends loading.
        QVERIFY(f.list->paging()->isLoadOver());
        QTRY_VERIFY(f.banners().contains(Texts::text("get_device_count").arg(f.list->devices().size())));
    }

    // The banner counts the devices the list holds, whatever "total" the answer gives.
    void bannerCountsTheDevicesHeld_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");
        QTest::newRow("total above the rows") << 3 << 150;
        QTest::newRow("total below the rows") << 3 << 1;
        QTest::newRow("no rows") << 0 << 0;
    }

    void bannerCountsTheDevicesHeld()
    {
        QFETCH(int, rows);
        QFETCH(int, total);
        QJsonArray devices;
        for (int i = 0; i < rows; ++i)
            devices.append(QJsonObject{{QStringLiteral("Serialnumber"), QStringLiteral("86000000013%1").arg(i, 4, 10, QLatin1Char('0'))},
                                       {QStringLiteral("DeviceName"), QStringLiteral("OBD %1").arg(i)},
                                       {QStringLiteral("DeviceType"), 13}});
        ObdListFixture f;
        const QJsonObject answer{{QStringLiteral("d"), QJsonObject{{QStringLiteral("total"), total}, {QStringLiteral("rows"), devices}}}};
        f.session.sim().scriptFault(kList, SimFault::status(200, QJsonDocument(answer).toJson(QJsonDocument::Compact)), 1);
        f.open();
        // The banner takes its number from the rows held and ignores total: 3 rows give 3 whether
        // total is 150 or 1, and no rows give 0.
        QTRY_COMPARE(f.banners(), QStringList{Texts::text("get_device_count").arg(rows)});
        QCOMPARE(f.list->devices().size(), rows);
    }

    void searchAndCancel()
    {
        ObdListFixture f;
        f.open();
        QTRY_VERIFY(DeviceScreensSession::idle());
        f.search(QStringLiteral("SUV"));
        // A search changes the title to the search format around the text.
        QCOMPARE(f.list->title(), Texts::text("search_format").arg(QStringLiteral("SUV")));
        QTRY_COMPARE(f.requests(kList).size(), 2);
        QCOMPARE(f.lastOpt().value(QStringLiteral("DeviceName")).toString(), QStringLiteral("SUV"));
        // A search always restarts at page 1.
        QCOMPARE(f.lastOpt().value(QStringLiteral("PageIndex")).toInt(), 1);
        QTRY_COMPARE(f.serials(), QStringList{kObdSuv});
        f.search(QStringLiteral("no such car"));
        QTRY_COMPARE(f.requests(kList).size(), 3);
        QTRY_VERIFY(DeviceScreensSession::idle());
        // A search with no match empties the list and keeps none of the earlier rows.
        QVERIFY(f.serials().isEmpty());

        // The relogin notice reloads from page 1 with the filter in force.
        NotificationCenter::defaultCenter().post(QStringLiteral("notice_recover_from"));
        QTRY_COMPARE(f.requests(kList).size(), 4);
        QCOMPARE(f.lastOpt().value(QStringLiteral("DeviceName")).toString(), QStringLiteral("no such car"));
        QTRY_VERIFY(DeviceScreensSession::idle());

        f.list->searchItem()->click();
        // Button 0 of the prompt cancels the search. The title goes back to device_list, and a
        // fifth request goes out with a null DeviceName.
        f.list->paging()->searchPrompt()->clickButton(0);
        QCOMPARE(f.list->title(), Texts::text("device_list"));
        QTRY_COMPARE(f.requests(kList).size(), 5);
        QVERIFY(f.lastOpt().value(QStringLiteral("DeviceName")).isNull());
        QTRY_COMPARE(f.serials(), QStringList{kObdSuv});
    }

    void aTapStoresTheDeviceAndOpensItsDashboard()
    {
        ObdListFixture f;
        f.open();
        QTRY_VERIFY(!f.list->devices().isEmpty());
        // The index in the serials list is the model row, since both follow the held devices'
        // order.
        const int row = int(f.serials().indexOf(kObdSuv));
        f.list->tableView()->clicked(f.list->tableView()->model()->index(row, 0));
        auto *dashboard = qobject_cast<VehicleOBDVC *>(f.host.nav->topViewController());
        QVERIFY(dashboard);
        QCOMPARE(ValueKinds::display(dashboard->deviceInfo()->Serialnumber), kObdSuv);
        // A tap also sets the current serial, stores the device in the database, and makes the
        // dashboard request that device's state once.
        QCOMPARE(Singleton::shared().lastSerialnumber(), kObdSuv);
        const std::optional<MobileDeviceAndLocation> stored = DBManager::readSingleMobileDevice();
        QVERIFY(stored);
        QCOMPARE(ValueKinds::display(stored->Serialnumber), kObdSuv);
        QTRY_COMPARE(f.requests(QStringLiteral("GetOBDStateInfoDeviceState")).size(), 1);
    }

    void failuresKeepTheRows_data()
    {
        addReadFaultRows();
    }

    void failuresKeepTheRows()
    {
        QFETCH(SimFault, fault);
        ObdListFixture f;
        f.open();
        QTRY_VERIFY(!f.list->devices().isEmpty());
        const QStringList before = f.serials();
        f.session.sim().scriptFault(kList, fault);
        // The relogin notice forces a reload, which meets the scripted fault.
        NotificationCenter::defaultCenter().post(QStringLiteral("notice_recover_from"));
        QTRY_COMPARE_WITH_TIMEOUT(notices(f.list), QStringList{Texts::text("bad_netword")}, 20000);
        QCOMPARE(f.serials(), before);
        // A failed reload clears the loading flag and leaves the held devices unchanged.
        QVERIFY(!f.list->paging()->isLoading());
        // No banner of "0 devices".
        QVERIFY(!f.banners().contains(Texts::text("get_device_count").arg(0)));
    }
};

VG_TEST(OBDDeviceListVCTest)
#include "OBDDeviceListVCTest.moc"
