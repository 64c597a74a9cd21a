/*
 * Drives the speed-camera report from the camera-type screen to the recorded upload, against a
 * simulated service. ReportHost pairs a map-search session, which gives the phone's position and
 * owns the simulator, with a hosted camera-type screen for a detector device. openLimits taps the
 * single camera type to push the speed-limit screen. Tapping a limit then raises a confirmation
 * alert, and confirming sends a SaveEDOGData1 request that saves() reads back from the simulator.
 * The tests check the request body, reuse of the speed-limit screen, cancelling, failed uploads,
 * reporting without a fix and the localized confirmation date.
 */
#include "PlacesTestSupport.h"
#include "ScreenHost.h"

#include "CloudDogVC.h"
#include "SpeedLimitViewController.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace PlacesTest;

namespace {

// The device's serial number is what the report must send back in its Name field.
MobileDeviceAndLocation detector()
{
    MobileDeviceAndLocation device;
    device.Serialnumber = QStringLiteral("860000000130001");
    device.DeviceName = QStringLiteral("Detector");
    return device;
}

// session is declared before host, so it is built first and destroyed last; the hosted screen
// never outlives the session it reads from.
struct ReportHost
{
    // The default places the phone at kCityCentre; passing std::nullopt gives a session with no
    // position, as in withoutAFixNothingIsReported.
    explicit ReportHost(std::optional<QGeoCoordinate> phone = kCityCentre)
        : session(phone)
    {
        // The type screen gets the detector's device info before it is hosted.
        auto *types = new CloudDogVC;
        types->setDeviceInfo(detector());
        host = std::make_unique<HostedScreen<CloudDogVC>>(types);
    }

    // Taps the one camera type; the speed-limit screen comes up and, with a fix, gets the position.
    SpeedLimitViewController *openLimits(bool waitForFix = true)
    {
        // Index 0 is the only entry; the first test checks that labelArray holds exactly one
        // label.
        host->screen->imageViewTouch(0);
        // qobject_cast yields null if something other than a speed-limit screen is on top; then no
        // wait happens and null is returned.
        auto *limits = qobject_cast<SpeedLimitViewController *>(host->nav->topViewController());
        if (limits && waitForFix) {
            // The wait watches through a QPointer, so a screen deleted meanwhile ends the wait
            // instead of being dereferenced. A timeout only logs a warning, and the caller's own
            // assertions report the failure.
            const QPointer<SpeedLimitViewController> watched(limits);
            if (!QTest::qWaitFor([watched] { return !watched || watched->hasPosition(); }))
                qWarning("no fix reached the speed-limit screen");
        }
        return limits;
    }

    // Every request the simulator recorded for this service name, so the count equals the number
    // of reports that reached the service.
    QList<RecordedRequest> saves() { return session.session.sim().requestsFor(QStringLiteral("SaveEDOGData1")); }

    MapSearchSession session;
    std::unique_ptr<HostedScreen<CloudDogVC>> host;
};

} // namespace

// Reporting a speed camera at the phone's position.
class SpeedCameraReportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once for the class, before any test builds a screen.
    void initTestCase() { Screen::setAnimationsEnabled(false); }
    // Closes alerts a failed test may leave open, so each test's openAlerts count starts from
    // zero.
    void cleanup() { closeAlerts(); }

    void theReportCarriesTypeLimitPositionAndAnUpperCaseId()
    {
        ReportHost report;
        QCOMPARE(report.host->screen->labelArray(), QStringList{Texts::text(QStringLiteral("name_arr"))});
        SpeedLimitViewController *limits = report.openLimits();
        QVERIFY(limits && limits->hasPosition());
        // The screen's id of 1 is the value expected later in the body's Type field.
        QCOMPARE(limits->myid(), qint64(1));
        limits->interClik(3);   // 50
        QTRY_COMPARE(openAlerts().size(), 1);
        AlertBox *confirmation = openAlerts().constFirst();
        // Button 0 confirms and button 1 cancels, which is why the tests click 0 to send and 1 in
        // cancelSendsNothing.
        QCOMPARE(confirmation->buttonTexts(), (QStringList{Texts::text(QStringLiteral("done")), Texts::text(QStringLiteral("cancel"))}));
        // The third value is the longitude, the fourth the latitude.
        QVERIFY2(confirmation->message().contains(QStringLiteral("longitude 114.057900, latitude 22.543100")),
                 qPrintable(confirmation->message()));
        // Confirming pops back to the type screen, as the next checks show, and starts the save.
        confirmation->clickButton(0);
        QTRY_COMPARE(report.saves().size(), 1);
        QCOMPARE(report.host->nav->topViewController(), report.host->screen.data());
        const RecordedRequest save = report.saves().constFirst();
        // The save is sent with the session's own cookie, UTF-8 encoded, as its Cookie header.
        QCOMPARE(save.header("Cookie"), report.session.session.cookie().toUtf8());
        const QJsonObject data = save.json.toObject().value(QStringLiteral("Data")).toObject();
        // QJsonObject::keys returns the keys sorted, so this list is alphabetical and also proves
        // there are no extra fields. CreteTime is spelled as the body spells it.
        QCOMPARE(data.keys(), (QStringList{QStringLiteral("Angle"), QStringLiteral("CreteTime"), QStringLiteral("Lat"),
                                          QStringLiteral("Lng"), QStringLiteral("LoginName"), QStringLiteral("Name"),
                                          QStringLiteral("Speed"), QStringLiteral("Type"), QStringLiteral("_id")}));
        // The id must be a UUID in 8-4-4-4-12 groups with upper-case hex digits; a lower-case id
        // fails this match.
        static const QRegularExpression upperUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY(upperUuid.match(data.value(QStringLiteral("_id")).toString()).hasMatch());
        // The creation time must be two digits, two digits and four digits separated by slashes,
        // then hh:mm:ss.
        static const QRegularExpression cDate(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$"));
        QVERIFY(cDate.match(data.value(QStringLiteral("CreteTime")).toString()).hasMatch());
        QCOMPARE(data.value(QStringLiteral("Type")).toInt(), 1);
        QCOMPARE(data.value(QStringLiteral("Speed")).toDouble(), 50.0);
        QCOMPARE(data.value(QStringLiteral("Angle")).toDouble(), 20.0);
        // The coordinates travel at float precision: 22.5431 is rounded to a float and then
        // widened, so the comparison is against that value and not against the double 22.5431.
        QCOMPARE(data.value(QStringLiteral("Lat")).toDouble(), double(float(22.5431)));
        QCOMPARE(data.value(QStringLiteral("Lng")).toDouble(), double(float(114.0579)));
        QCOMPARE(data.value(QStringLiteral("Name")).toString(), QStringLiteral("860000000130001"));
        QCOMPARE(data.value(QStringLiteral("LoginName")).toString(), QStringLiteral("demo"));

        // A second report before a new fix keeps the position and gets a new id, on the same screen, whose
        // grid was built once.
        const QPointer<SpeedLimitViewController> first(limits);
        // The grid's buttons are kept so the second open can show that the very same button
        // objects are reused and not rebuilt.
        const QList<QPushButton *> grid = limits->findChildren<QPushButton *>();
        // Runs pending deleteLater calls now; had the popped screen been scheduled for deletion,
        // the QPointer check below would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // deletes a popped screen
        QVERIFY(first);
        QVERIFY(!first->isVisible());
        // No wait for a fix is needed, because the reused screen still holds the position from the
        // first open.
        SpeedLimitViewController *again = report.openLimits(false);
        QCOMPARE(again, first.data());
        // The type screen keeps the speed-limit screen in speedLim and pushes that same instance
        // again.
        QCOMPARE(report.host->screen->speedLim(), again);
        QCOMPARE(again->findChildren<QPushButton *>(), grid);
        QVERIFY(again->hasPosition());
        again->interClik(0);
        QTRY_COMPARE(openAlerts().size(), 1);
        openAlerts().constFirst()->clickButton(0);
        QTRY_COMPARE(report.saves().size(), 2);
        const QJsonObject second = report.saves().at(1).json.toObject().value(QStringLiteral("Data")).toObject();
        // Each confirmed report gets a fresh _id, while the latitude is carried over from the
        // earlier fix.
        QVERIFY(second.value(QStringLiteral("_id")) != data.value(QStringLiteral("_id")));
        QCOMPARE(second.value(QStringLiteral("Lat")), data.value(QStringLiteral("Lat")));
    }

    void cancelSendsNothing()
    {
        ReportHost report;
        SpeedLimitViewController *limits = report.openLimits();
        limits->interClik(0);
        QTRY_COMPARE(openAlerts().size(), 1);
        // Cancelling returns to the type screen; with nothing in flight and nothing recorded, no
        // request was even started.
        openAlerts().constFirst()->clickButton(1);
        QCOMPARE(report.host->nav->topViewController(), report.host->screen.data());
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
        QCOMPARE(report.saves().size(), 0);
    }

    // Each row scripts one fault for the save and says whether the upload_failure notice must
    // appear. A reply whose d is null still counts as success.
    void aFailedUploadIsShownOnTheScreenBelow_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<bool>("shown");
        QTest::newRow("500") << SimFault::status(500) << true;
        QTest::newRow("html page") << SimFault::html() << true;
        QTest::newRow("dropped") << SimFault::drop() << true;
        QTest::newRow("d null succeeds") << SimFault::nullD() << false;
    }

    void aFailedUploadIsShownOnTheScreenBelow()
    {
        QFETCH(SimFault, fault);
        QFETCH(bool, shown);
        ReportHost report;
        report.session.session.sim().scriptFault(QStringLiteral("SaveEDOGData1"), fault);
        Helper::setNoticeTiming({std::chrono::milliseconds(300), std::chrono::milliseconds(1)});
        SpeedLimitViewController *limits = report.openLimits();
        limits->interClik(5);
        QTRY_COMPARE(openAlerts().size(), 1);
        openAlerts().constFirst()->clickButton(0);
        // The check waits until the device-screens session is idle, so the upload has finished one
        // way or the other before notices are read.
        QTRY_VERIFY(DeviceScreensSession::idle());
        // The notice is looked for on the type screen, the one left showing once the speed-limit
        // screen has been popped.
        QCOMPARE(notices(report.host->screen).contains(Texts::text(QStringLiteral("upload_failure"))), shown);
    }

    void withoutAFixNothingIsReported()
    {
        ReportHost report(std::nullopt);
        SpeedLimitViewController *limits = report.openLimits(false);
        QVERIFY(!limits->hasPosition());
        limits->interClik(2);
        // With no fix, tapping a limit opens no confirmation. Instead the position_failed notice
        // appears on the speed-limit screen itself, and nothing is sent.
        QCOMPARE(openAlerts().size(), 0);
        QCOMPARE(notices(limits), QStringList{Texts::text(QStringLiteral("position_failed"))});
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
        QCOMPARE(report.saves().size(), 0);
    }

    // Each row gives the preferred languages, a day, the date text expected for that language and
    // a fragment of the other language's format that must not appear. In the first Chinese row the
    // single-digit month and day are padded with a space; the December 14 row needs no padding.
    void theConfirmationFillsEachValueOnce_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("dayText");
        QTest::addColumn<QString>("otherLanguagesDay");
        QTest::newRow("english") << QStringList{QStringLiteral("en-US")} << QDate(2026, 3, 7)
                                 << QStringLiteral("March 7, 2026") << QStringLiteral("年");
        QTest::newRow("english, two-digit day") << QStringList{QStringLiteral("en")} << QDate(2026, 12, 14)
                                                << QStringLiteral("December 14, 2026") << QStringLiteral("年");
        QTest::newRow("chinese, padded") << QStringList{QStringLiteral("zh-Hans-CN")} << QDate(2026, 3, 7)
                                         << QStringLiteral("2026年 3月 7日") << QStringLiteral("March");
        QTest::newRow("chinese") << QStringList{QStringLiteral("zh-Hans")} << QDate(2026, 12, 14)
                                 << QStringLiteral("2026年12月14日") << QStringLiteral("December");
    }

    // The date follows the interface's language, whatever the system locale.
    void theConfirmationFillsEachValueOnce()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QDate, day);
        QFETCH(QString, dayText);
        QFETCH(QString, otherLanguagesDay);
        const QString before = Texts::language();
        Texts::useLanguages(preferred);
        // The message is passed still holding its %1. The check below shows it survives literally,
        // so the later arguments never fill that placeholder.
        const QString text = SpeedLimitViewController::confirmationText(QStringLiteral("cam %1"), QStringLiteral("60"),
                                                                        QStringLiteral("114.1"), QStringLiteral("22.5"),
                                                                        QDateTime(day, QTime(9, 5)));
        // The language read before the call is put back: zh_CN maps to zh-Hans, and anything else
        // falls back to en.
        Texts::useLanguages({before == QLatin1String("zh_CN") ? QStringLiteral("zh-Hans") : QStringLiteral("en")});
        QVERIFY2(text.contains(QStringLiteral("cam %1")), qPrintable(text));
        QVERIFY2(text.contains(dayText), qPrintable(text));
        QVERIFY2(!text.contains(otherLanguagesDay), qPrintable(text));
        // In every row, 9:05 comes out zero-padded as 09:05.
        QVERIFY(text.contains(QStringLiteral("09:05")));
    }
};

VG_TEST(SpeedCameraReportTest)
#include "SpeedCameraReportTest.moc"
