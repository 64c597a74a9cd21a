/*
 * Tests DeviceOBDVC against the simulator. DataListFixture pushes the screen for the SUV's serial
 * number. Each test first scripts the answer for kItems, because opening the screen sends the
 * request. The tests check the loading row, one row per item, the request body and cookie, the
 * no-data row for empty answers and for faults, the network notice, and that rows stay after a
 * later failure. They also check that every new appearance loads again.
 */
#include "ReportsFixture.h"

#include "DeviceOBDCell.h"
#include "DeviceOBDVC.h"
#include "LocalDates.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QListWidget>

using namespace ReportsTest;

namespace {

const QString kItems = QStringLiteral("GetKVD913KVD913Resp");

// Builds the answer body: the first item is Fuel and every later one is Coolant, joined by commas.
// For example, count 2 gives {"d":[Fuel,Coolant]} and count 0 gives {"d":[]}.
QByteArray itemsAnswer(int count)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        if (i)
            items += ',';
        items += i == 0 ? QByteArray(R"({"_id":1,"Value":"12.5","Name":"Fuel","UpdateTime":"2014-05-03 08:05","Danwei":"L"})")
                        : QByteArray(R"({"_id":2,"Value":"90","Name":"Coolant","UpdateTime":"2014-05-03 08:06","Danwei":"C"})");
    }
    return "{\"d\":[" + items + "]}";
}

struct DataListFixture : ScreenFixture
{
    // The serial number is set before the push because the request sent when the screen appears
    // must carry it.
    void open()
    {
        list = new DeviceOBDVC;
        list->setSerialNumber(kObdSuv);
        host.push(list);
    }

    // Held as a QPointer, which turns null if the screen is deleted.
    QPointer<DeviceOBDVC> list;
};

} // namespace

class DeviceOBDVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheLoadingRowThenOneRowPerItem()
    {
        DataListFixture f;
        // The answer is scripted before open because the screen asks as soon as it appears.
        f.session.sim().scriptFault(kItems, SimFault::status(200, itemsAnswer(2)));
        f.open();
        QCOMPARE(f.list->title(), Texts::text("obd"));
        QVERIFY(f.list->isLoading());
        // Until the answer comes, the list holds only the loading row.
        QCOMPARE(f.list->rowTexts(), QStringList{Texts::text("LoadingText")});
        QTRY_VERIFY(!f.list->isLoading());
        const QString updated = Texts::text("update_time");
        // Each row reads "Name: Value" followed by Danwei, then a line break, the update_time
        // label, a colon and UpdateTime.
        QCOMPARE(f.list->rowTexts(), (QStringList{QStringLiteral("Fuel: 12.5L\n") + updated + QStringLiteral(":2014-05-03 08:05"),
                                                  QStringLiteral("Coolant: 90C\n") + updated + QStringLiteral(":2014-05-03 08:06")}));
        // Rows are 65 px high.
        QCOMPARE(f.list->obdTableView()->item(0)->sizeHint().height(), 65);
        const RecordedRequest request = f.requests(kItems).constFirst();
        // The request body carries only the serial number, and the Cookie header is the session's
        // cookie.
        QCOMPARE(request.json.toObject(), (QJsonObject{{QStringLiteral("Serialnumber"), kObdSuv}}));
        QCOMPARE(QString::fromLatin1(request.header("Cookie")), f.session.cookie());
    }

    // The service writes its own dates as "/Date(ms+zone)/": the row shows them as local dates.
    void serviceDatesShowAsLocalDates()
    {
        DataListFixture f;
        f.session.sim().scriptFault(kItems, SimFault::status(200, R"({"d":[{"_id":1,"Value":"12.5","Name":"Fuel",)"
                                                                 R"("UpdateTime":"/Date(1389189000000+0800)/","Danwei":"L"}]})"));
        f.open();
        QTRY_VERIFY(!f.list->isLoading());
        // The expectation formats the same instant with LocalDates, so it holds in whatever zone
        // the test runs. The +0800 suffix does not shift the instant that is shown.
        const QString shown = LocalDates::format(QDateTime::fromMSecsSinceEpoch(1389189000000), "yyyy-MM-dd HH:mm:ss");
        QCOMPARE(f.list->rowTexts(),
                 QStringList{QStringLiteral("Fuel: 12.5L\n") + Texts::text("update_time") + QLatin1Char(':') + shown});
    }

    void answersWithoutItemsShowNoData_data()
    {
        QTest::addColumn<SimFault>("answer");
        // These three shapes carry no items. Each shows the no_OBD_data row with no notice, unlike
        // the faults below.
        QTest::newRow("empty d") << SimFault::status(200, "{\"d\":[]}");
        QTest::newRow("d null") << SimFault::nullD();
        QTest::newRow("blank") << SimFault::empty();
    }

    void answersWithoutItemsShowNoData()
    {
        QFETCH(SimFault, answer);
        DataListFixture f;
        f.session.sim().scriptFault(kItems, answer);
        f.open();
        QTRY_VERIFY(!f.list->isLoading());
        QCOMPARE(f.list->rowTexts(), QStringList{Texts::text("no_OBD_data")});
        QVERIFY(notices(f.list).isEmpty());
    }

    void failureEndsTheLoadingRowAndKeepsItems_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("500") << SimFault::status(500);
        QTest::newRow("html") << SimFault::html();
        QTest::newRow("dropped") << SimFault::drop();
        // Each fault must end the loading row rather than leave it spinning.
        QTest::newRow("endless") << SimFault::endless();
    }

    void failureEndsTheLoadingRowAndKeepsItems()
    {
        QFETCH(SimFault, fault);
        DataListFixture f;
        f.session.sim().scriptFault(kItems, fault);
        f.open();
        QTRY_VERIFY(!f.list->isLoading());
        QCOMPARE(f.list->rowTexts(), QStringList{Texts::text("no_OBD_data")});
        // A failure posts exactly one bad_netword notice.
        QCOMPARE(notices(f.list), QStringList{Texts::text("bad_netword")});

        // Items shown stay through a later failure.
        f.session.sim().scriptFault(kItems, SimFault::status(200, itemsAnswer(1)));
        // This reloads directly, without leaving the screen.
        f.list->loadOBDInfo();
        QTRY_COMPARE(f.list->rowTexts().size(), 1);
        QTRY_VERIFY(f.list->rowTexts().constFirst().startsWith(QStringLiteral("Fuel: 12.5L")));
        f.session.sim().scriptFault(kItems, fault);
        f.list->loadOBDInfo();
        QTRY_VERIFY(!f.list->isLoading());
        // A failure after a success keeps the Fuel row instead of replacing it with the no-data
        // row.
        QVERIFY(f.list->rowTexts().constFirst().startsWith(QStringLiteral("Fuel: 12.5L")));
    }

    void aTrickledAnswerStillArrives()
    {
        DataListFixture f;
        // The demo list, about 1.2 KB, in some 20 pieces.
        f.session.sim().scriptFault(kItems, SimFault::trickle(5, 64));
        f.open();
        QVERIFY(f.list->isLoading());
        QTRY_VERIFY(!f.list->isLoading());
        // The pieces were put together into a parsed list with rows.
        QVERIFY(f.list->dataList() && !f.list->dataList()->rows.isEmpty());
        QVERIFY(notices(f.list).isEmpty());
    }

    void eachAppearanceLoadsAgain()
    {
        DataListFixture f;
        f.open();
        // The test waits for the first request and for loading to end, so the second count can
        // only come from uncovering.
        QTRY_COMPARE(f.requests(kItems).size(), 1);
        QTRY_VERIFY(!f.list->isLoading());
        f.host.cover();
        f.host.uncover();
        QTRY_COMPARE(f.requests(kItems).size(), 2);
    }
};

VG_TEST(DeviceOBDVCTest)
#include "DeviceOBDVCTest.moc"
