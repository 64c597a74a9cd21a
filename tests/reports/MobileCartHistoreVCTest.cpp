/*
 * Checks the history list of a SIM card number and the detail screen it opens. The list sends the
 * history request with page 1 of 10 each time it appears, and sends nothing when the number is
 * blank. A list line shows the opening time in UTC with a " +0000" suffix, while the detail shows
 * the time as the service gave it in local time. SimFixture sets the number and then pushes the
 * list. host.cover() followed by uncover() makes the list appear again, which some tests use to
 * resend the request. Failed reloads leave the held records in place, show a notice, and clear the
 * loading flag.
 */
#include "ReportsFixture.h"

#include "FaultRows.h"
#include "MobileCartHistoreDetailVC.h"
#include "MobileCartHistoreVC.h"
#include "MobileCartHistoryCell.h"
#include "PagedRowsModel.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QListView>
#include <QScrollBar>
#include <QTableWidget>

using namespace ReportsTest;

namespace {

const QString kHistory = QStringLiteral("SearchEUnicomHistory");
const QString kPhone = QStringLiteral("13912340001");   // the family car's card: twelve months of bills

// 5 February 2014 10:20:30 local time, as the service writes it.
QByteArray oneRecordAnswer()
{
    // The service's /Date(ms)/ carries the milliseconds of a local time, 5 February 2014 10:20:30.
    const qint64 ms = QDateTime(QDate(2014, 2, 5), QTime(10, 20, 30)).toMSecsSinceEpoch();
    // One record with a blank C_State and a null C_Time, so the detail's handling of blanks and
    // nulls can be checked.
    return QStringLiteral(R"({"d":{"total":1,"rows":[{"C_PhoneNum":"%1","C_OpenTime":"/Date(%2)/",)"
                          R"("F_Balance":12.5,"F_Arrearage":0,"C_State":"  ","C_Time":null}]}})")
        .arg(kPhone)
        .arg(ms)
        .toUtf8();
}

struct SimFixture : ScreenFixture
{
    void open(const QString &number)
    {
        list = new MobileCartHistoreVC;
        // The number is set before the push, because the request goes out when the list appears.
        list->setTelPhoneNum(number);
        host.push(list);
    }

    QPointer<MobileCartHistoreVC> list;
};

} // namespace

class MobileCartHistoreVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aBlankNumberSendsNothing()
    {
        SimFixture f;
        f.open(QString());
        // A second appearance also sends nothing for a blank number.
        f.host.cover();
        f.host.uncover();
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(f.requests(kHistory).isEmpty());
        QCOMPARE(f.list->model()->rowsHeld(), 0);
    }

    void asksForTheFirstPageOnEachAppearance()
    {
        SimFixture f;
        f.open(kPhone);
        // The simulator's default answer for this card fills the first page with 10 records.
        QTRY_COMPARE(f.list->records().size(), 10);
        const QJsonObject expected{{QStringLiteral("PhoneNum"), kPhone},
                                   {QStringLiteral("RepId"), QString()},
                                   {QStringLiteral("PageIndex"), 1},
                                   {QStringLiteral("PageSize"), 10}};
        QCOMPARE(DeviceScreensSession::opt(f.requests(kHistory).constFirst(), QStringLiteral("opt")), expected);
        QCOMPARE(QString::fromLatin1(f.requests(kHistory).constFirst().header("Cookie")), f.session.cookie());
        // A full first page leaves further loading open.
        QVERIFY(!f.list->paging()->isLoadOver());
        QCOMPARE(f.list->tv()->verticalScrollBar()->value(), 0);   // the list opens at its first record

        // A record opens its detail; coming back asks for page 1 again and replaces the rows.
        f.list->tv()->clicked(f.list->model()->index(0, 0));
        QVERIFY(qobject_cast<MobileCartHistoreDetailVC *>(f.host.nav->topViewController()));
        f.host.nav->popViewControllerAnimated(false);
        // Returning from the detail is a new appearance, so page 1 is asked for again. The count
        // stays at 10, so the rows are replaced, not appended.
        QTRY_COMPARE(f.requests(kHistory).size(), 2);
        QCOMPARE(DeviceScreensSession::opt(f.requests(kHistory).constLast(), QStringLiteral("opt")), expected);
        QTRY_COMPARE(f.list->records().size(), 10);
    }

    void listLineInUtcDetailInLocalTime()
    {
        SimFixture f;
        f.session.sim().scriptFault(kHistory, SimFault::status(200, oneRecordAnswer()));
        f.open(kPhone);
        QTRY_COMPARE(f.list->records().size(), 1);
        const MobileCartHistore record = f.list->records().constFirst();
        const QDateTime utc = QDateTime(QDate(2014, 2, 5), QTime(10, 20, 30)).toUTC();
        // The list line converts the local opening time to UTC and appends " +0000". Arrearage 0
        // prints as "0" and balance 12.5 as "12.5".
        QCOMPARE(MobileCartHistoryCell::lines(record),
                 (QStringList{Texts::text("phone_create_time") + QLatin1Char(':')
                                  + utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000"),
                              Texts::text("totalize_arrearage") + QStringLiteral(":0"),
                              Texts::text("totalize_balance") + QStringLiteral(":12.5")}));

        f.list->tv()->clicked(f.list->model()->index(0, 0));
        auto *detail = qobject_cast<MobileCartHistoreDetailVC *>(f.host.nav->topViewController());
        QVERIFY(detail);
        // The detail has 14 rows. Row 4 shows the opening time in local time, exactly as sent. The
        // null in row 0 and the blanks in row 2 both show as empty text.
        QCOMPARE(detail->tv()->rowCount(), 14);
        QCOMPARE(detail->tv()->item(4, 0)->text(), Texts::text("open_internet_time"));
        QCOMPARE(detail->tv()->item(4, 1)->text(), QStringLiteral("2014-02-05 10:20:30"));
        QCOMPARE(detail->tv()->item(0, 1)->text(), QString());   // null
        QCOMPARE(detail->tv()->item(2, 1)->text(), QString());   // blanks
        QCOMPARE(detail->tv()->item(12, 1)->text(), QStringLiteral("12.5"));
        QCOMPARE(detail->tv()->item(13, 1)->text(), QString());  // no update time
    }

    void failuresKeepTheRows_data()
    {
        // addReadFaultRows fills the "fault" column that the test fetches.
        addReadFaultRows();
    }

    void failuresKeepTheRows()
    {
        QFETCH(SimFault, fault);
        SimFixture f;
        f.open(kPhone);
        QTRY_COMPARE(f.list->records().size(), 10);
        f.session.sim().scriptFault(kHistory, fault);
        // Covering and uncovering resends page 1, which meets the scripted fault.
        f.host.cover();
        f.host.uncover();
        // The notice has 20 s to appear, so a fault that never answers can time out first.
        QTRY_COMPARE_WITH_TIMEOUT(notices(f.list), QStringList{Texts::text("bad_netword")}, 20000);
        QCOMPARE(f.list->records().size(), 10);
        QVERIFY(!f.list->paging()->isLoading());
    }
};

VG_TEST(MobileCartHistoreVCTest)
#include "MobileCartHistoreVCTest.moc"
