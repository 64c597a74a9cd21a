/*
 * Tests for the account details screen against the simulator. Each case builds an InfoFixture (a
 * dealer session, lasting overlays, a host and the screen), scripts or lets the simulator answer
 * GetUserInfo, and opens the screen for a login name. It then reads the table's labels and values
 * row by row. The waiting overlay going away marks an answer or failure as handled, so most checks
 * wait on it before reading the rows. Cases cover a full record, a record with missing or blank
 * members, no record, failures on a later reload, and a tap on a row.
 */
#include "DeviceScreensSession.h"
#include "GroupedTableView.h"
#include "LastingOverlays.h"
#include "LocalTimeZone.h"
#include "ScreenHost.h"
#include "ScreenProbes.h"
#include "TableRowView.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "UserInfoVC.h"
#include "WaitingOverlay.h"

#include <QPointer>
#include <QTest>

namespace {

// Operation name the simulator records requests under and answers; requestsFor and scriptFault are
// both keyed by it.
const QString kInfo = QStringLiteral("GetUserInfo");

// The details of one account, opened from a session of the demo dealer; notices stay up.
struct InfoFixture
{
    // Members are built in declaration order, so the dealer session exists before the overlays,
    // the host and the screen, and is torn down after them.
    InfoFixture()
        : session(QStringLiteral("dealer"))
    {
    }

    // The login name is set before the host opens the screen, because the overlay is already
    // showing right after opening and the request that goes out carries that name.
    void open(const QString &loginName)
    {
        info = new UserInfoVC;
        info->setLoginName(loginName);
        host.open(info);
    }

    // Labels are each row's text and values its detail text, both in section-then-row order.
    QStringList labels() const { return column(&TableRowView::text); }
    QStringList values() const { return column(&TableRowView::detailText); }

    // Calls the given const getter on every row of every section and flattens the result, so a
    // comparison sees all sixteen rows no matter how they are split into sections.
    QStringList column(QString (TableRowView::*text)() const) const
    {
        QStringList all;
        for (int section = 0; section < info->tableView()->numberOfSections(); ++section) {
            for (int row = 0; row < info->tableView()->numberOfRows(section); ++row)
                all << (info->tableView()->row(section, row)->*text)();
        }
        return all;
    }

    // Notices the screen has raised, as ScreenProbes collects them; the lasting overlays keep them
    // around long enough to be read here.
    QStringList notices() const { return ScreenProbes::notices(info); }

    DeviceScreensSession session;
    LastingOverlays overlays;
    ScreenHost host;
    // A QPointer, so a screen the host has deleted reads as null instead of dangling.
    QPointer<UserInfoVC> info;
};

// Seven contact values, then balance, two dates, address, logins, role and the three device counts.
const QStringList kEmptyValues{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("0"), {},
                               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};

// A time zone far from UTC while it lives, so a date shown in local time would differ.
struct FarTimeZone : LocalTimeZone
{
    // LocalTimeZone holds this zone for the object's lifetime; Kiritimati is UTC+14, far enough
    // that a local rendering of a UTC time moves by most of a day.
    FarTimeZone()
        : LocalTimeZone("Pacific/Kiritimati")
    {
    }
};

} // namespace

class UserInfoVCTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Labels and title are checked right after opening while the overlay is up; the request and
    // the sixteen values are checked once the answer has been handled.
    void theSixteenRowsOfAnAccount()
    {
        FarTimeZone zone;
        // Proves the zone took effect: 08:30 UTC reads as 22:30 local, fourteen hours on. Because
        // of this, the 08:30 in the expected creation date below shows that dates are rendered in
        // UTC.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(1388565015000).toString(QStringLiteral("HH:mm")), QStringLiteral("22:30"));
        InfoFixture f;
        // Answers with a record only for demo and gives null for any other name.
        f.session.sim().addOperation(kInfo, [](const ServiceSimulator::Call &call) {
            if (call.body().value(QLatin1String("LoginName")) != QLatin1String("demo"))
                return QJsonValue(QJsonValue::Null);
            // The record carries a contact of blanks, an empty email, a negative balance and dates
            // in the /Date(ms)/ form, each matched against its row below.
            return QJsonValue(QJsonObject{
                {QStringLiteral("LoginName"), QStringLiteral("demo")},
                {QStringLiteral("Username"), QStringLiteral("Demo User")},
                {QStringLiteral("ParLoginName"), QStringLiteral("dealer")},
                {QStringLiteral("ContactPerson"), QStringLiteral("   ")},
                {QStringLiteral("Phone"), QStringLiteral("13800138014")},
                {QStringLiteral("Address"), QStringLiteral("24 Harbour Road, Unit 14")},
                {QStringLiteral("Email"), QString()},
                {QStringLiteral("Mo"), -12.5},
                {QStringLiteral("CreateTime"), QStringLiteral("/Date(1388565015000)/")},      // 2014-01-01 08:30:15 UTC
                {QStringLiteral("LastLoginTime"), QStringLiteral("/Date(1424322000000)/")},   // 2015-02-19 05:00 UTC
                {QStringLiteral("LastLoginIp"), QStringLiteral("192.0.2.24")},
                {QStringLiteral("LastLoginCount"), 6},
                {QStringLiteral("RoleName"), QStringLiteral("User")},
                {QStringLiteral("AllDeviceCount"), 3},
                {QStringLiteral("OverDateDevice"), 1},
                {QStringLiteral("NorDevice"), 2},
            });
        });
        f.open(QStringLiteral("demo"));

        QStringList labelKeys;
        // The expected labels are the current language's texts for these keys in this order, so
        // the check does not depend on which language is active.
        for (const char *key : {"login_name", "full_name", "higher_user", "link_man", "link_tel", "link_address",
                                "email", "balance", "create_time", "last_login_time", "last_login_ip", "login_count",
                                "role_name", "all_device_count", "out_day_device_count", "normal_device_count"})
            labelKeys << Texts::text(QString::fromLatin1(key));
        QCOMPARE(f.labels(), labelKeys);
        QCOMPARE(f.info->title(), Texts::text(QStringLiteral("user_info")));
        // The overlay is up as soon as the screen opens, before the simulator has answered.
        QVERIFY(f.info->hud()->isShowing());

        // Its hiding marks the answer as handled; only then are the request and the values read.
        QTRY_VERIFY(!f.info->hud()->isShowing());
        const QList<RecordedRequest> requests = f.session.sim().requestsFor(kInfo);
        QCOMPARE(requests.size(), 1);
        // The body holds only the login name, and the session cookie travels in the Cookie header.
        QCOMPARE(requests.constFirst().json.toObject(), QJsonObject({{QStringLiteral("LoginName"), QStringLiteral("demo")}}));
        QCOMPARE(QString::fromUtf8(requests.constFirst().header("Cookie")), f.session.cookie());

        // Blank-only text shows as empty, the balance keeps its sign and decimal, and counts show
        // as plain integers.
        const QStringList expected{
            QStringLiteral("demo"), QStringLiteral("Demo User"), QStringLiteral("dealer"),
            QString(),   // a contact of blanks only
            QStringLiteral("13800138014"), QStringLiteral("24 Harbour Road, Unit 14"),
            QString(),   // an empty email
            QStringLiteral("-12.5"), QStringLiteral("2014-01-01 08:30"), QStringLiteral("2015-02-19 05:00"),
            QStringLiteral("192.0.2.24"), QStringLiteral("6"), QStringLiteral("User"), QStringLiteral("3"),
            QStringLiteral("1"), QStringLiteral("2")};
        QCOMPARE(f.values(), expected);
        QTRY_VERIFY(!f.info->hud()->isShowing());
    }

    // Missing and null members give the same rows as no record at all, except the login name,
    // which comes from the answer. A phone of a tab and a blank also shows empty.
    void membersWithoutValuesShowEmptyAndZero()
    {
        InfoFixture f;
        f.session.sim().addOperation(kInfo, [](const ServiceSimulator::Call &) {
            return QJsonValue(QJsonObject{{QStringLiteral("LoginName"), QStringLiteral("ghost")},
                                          {QStringLiteral("Username"), QJsonValue::Null},
                                          {QStringLiteral("Phone"), QStringLiteral("\t ")},
                                          {QStringLiteral("CreateTime"), QJsonValue::Null}});
        });
        f.open(QStringLiteral("ghost"));
        QTRY_VERIFY(!f.info->hud()->isShowing());
        // A record was read even though most of its members are absent; userInfoResult holds it.
        QVERIFY(f.info->userInfoResult());
        QStringList expected = kEmptyValues;
        // Every other row keeps its empty or zero value: the login count and the three device
        // counts show 0, and the balance stays empty.
        expected[0] = QStringLiteral("ghost");
        QCOMPARE(f.values(), expected);
    }

    void anAnswerWithoutARecordShowsTheEmptyRows_data()
    {
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<bool>("failed");
        // An unknown name gets a null d; demo with a scripted 500 fails in transport instead.
        QTest::newRow("account out of reach (d null)") << QStringLiteral("outsider") << false;
        QTest::newRow("transport failure") << QStringLiteral("demo") << true;
    }

    void anAnswerWithoutARecordShowsTheEmptyRows()
    {
        QFETCH(QString, loginName);
        QFETCH(bool, failed);
        InfoFixture f;
        if (failed)
            f.session.sim().scriptFault(kInfo, SimFault::status(500), 1);
        f.open(loginName);
        // Waits for the session to report idle as well as for the overlay to hide, so the answer
        // or failure is fully handled before the rows are read.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QTRY_VERIFY(!f.info->hud()->isShowing());

        // Neither case leaves a record behind, and both show the same empty rows.
        QVERIFY(!f.info->userInfoResult());
        QCOMPARE(f.values(), kEmptyValues);
        // Only the transport failure raises the network notice; a null d empties the rows without
        // one.
        QCOMPARE(f.notices(), failed ? QStringList{Texts::text(QStringLiteral("bad_netword"))} : QStringList());
    }

    // A later answer to a screen that shows an account: one that cannot be read or runs past the size cap is a
    // failure that keeps the rows; a "d" without an account empties them without a notice.
    void aLaterAnswer_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<bool>("failed");
        QTest::newRow("html page") << SimFault::html() << true;
        QTest::newRow("not json") << SimFault::nonJson() << true;
        // A 200 whose body has no d member counts as a failure, unlike an explicit null d.
        QTest::newRow("no d") << SimFault::status(200, R"({"Message":"error"})") << true;
        QTest::newRow("empty body") << SimFault::empty() << true;
        QTest::newRow("d null") << SimFault::nullD() << false;
        QTest::newRow("endless") << SimFault::endless() << true;
    }

    void aLaterAnswer()
    {
        QFETCH(SimFault, fault);
        QFETCH(bool, failed);
        InfoFixture f;
        // A first successful load of the demo record gives the rows values that the reload can
        // either keep or clear.
        f.open(QStringLiteral("demo"));
        QTRY_VERIFY(!f.info->hud()->isShowing());
        const QStringList shown = f.values();
        QCOMPARE(shown.constFirst(), QStringLiteral("demo"));

        // The fault is scripted only after the first answer, so it hits the reload alone.
        f.session.sim().scriptFault(kInfo, fault, 1);
        // Reloading shows the overlay synchronously and sends the same request a second time.
        f.info->loadUserInfo();
        QVERIFY(f.info->hud()->isShowing());
        QTRY_VERIFY(!f.info->hud()->isShowing());
        QCOMPARE(f.session.sim().requestsFor(kInfo).size(), 2);
        // A failure keeps the earlier record in userInfoResult, while a null d clears it, so the
        // result is set exactly in the failing rows.
        QCOMPARE(bool(f.info->userInfoResult()), failed);
        QCOMPARE(f.values(), failed ? shown : kEmptyValues);
        QCOMPARE(f.notices(), failed ? QStringList{Texts::text(QStringLiteral("bad_netword"))} : QStringList());
    }

    // A tap on a row leaves no lasting highlight, pushes no screen and sends no request.
    void aTapOnARowOnlyFlashesIt()
    {
        InfoFixture f;
        f.open(QStringLiteral("demo"));
        QTRY_VERIFY(!f.info->hud()->isShowing());
        const int sent = int(f.session.sim().requests().size());
        // Any row would serve; this one is the first row of the second section.
        TableRowView *row = f.info->tableView()->row(1, 0);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(!row->isHighlighted());
        QCOMPARE(f.host.nav->viewControllers().size(), 1);
        QCOMPARE(int(f.session.sim().requests().size()), sent);
    }
};

VG_TEST(UserInfoVCTest)
#include "UserInfoVCTest.moc"
