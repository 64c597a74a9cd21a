/*
 * Tests the geofence on the tracking map and on the geofence screen: the stored fence drawn from
 * the device detail answer, arming and disarming as device commands, the screen's width field and
 * the screen factory. Each test builds a TrackingFixture, scripts faults on its service simulator
 * by operation name, launches the tracking screen and then checks the circles on the map, the
 * requests the simulator received and the alerts or notices shown. Answers arrive through the
 * event loop, so checks follow QTRY waits for DeviceScreensSession::idle() and, where drawing
 * comes after the answer's handler, a further processEvents().
 */
#include "ElectricRailVC.h"
#include "ScreenFactory.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TrackingFixture.h"
#include "TrackingScreens.h"
#include "ValueKinds.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>

using namespace TrackingTest;

namespace {

// Operation names that faults are scripted for and requests are counted by; arming sends kArm and
// disarming sends kDisarm, as the request counts below check.
const QString kDetail = QStringLiteral("GetDeviceDetial");
const QString kArm = QStringLiteral("SheFang");
const QString kDisarm = QStringLiteral("CheFang");

// The ways a command can be answered; it travels through the test data as an int, since no
// metatype is declared for it.
enum class Answer { Success, RefusedD, Status500, Html, Dropped };

// Success scripts nothing, so the simulator's default answer applies; RefusedD is a readable
// status-200 answer whose "d" is false, which must still count as a failure.
void scriptAnswer(ServiceSimulator &sim, const QString &operation, Answer answer)
{
    switch (answer) {
    case Answer::Success: break;
    case Answer::RefusedD: sim.scriptFault(operation, SimFault::status(200, R"({"d":false})")); break;
    case Answer::Status500: sim.scriptFault(operation, SimFault::status(500)); break;
    case Answer::Html: sim.scriptFault(operation, SimFault::html()); break;
    case Answer::Dropped: sim.scriptFault(operation, SimFault::drop()); break;
    }
}

// Compares both degrees within 1e-9, so a circle counts as centred only on the given pair, not
// merely near it.
bool centredAt(const MapCircle &circle, double latitude, double longitude)
{
    return std::abs(circle.coordinate().latitude() - latitude) < 1e-9
           && std::abs(circle.coordinate().longitude() - longitude) < 1e-9;
}

} // namespace

// The fence on the tracking map (the stored one, arming and disarming) and the geofence screen.
class GeofenceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The stored radius as an integer: below 1 m (or none) draws no circle; 120.7 draws one of 120 m at
    // the display pair of the fence.
    void storedRadius_data()
    {
        QTest::addColumn<QJsonValue>("width");
        QTest::addColumn<double>("radius");   // 0: no circle
        QTest::newRow("0") << QJsonValue(0) << 0.0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0.0;
        QTest::newRow("0.6") << QJsonValue(0.6) << 0.0;
        QTest::newRow("120.7") << QJsonValue(120.7) << 120.0;
        // A width sent as text still parses: "300" gives a 300 m circle.
        QTest::newRow("text 300") << QJsonValue(QStringLiteral("300")) << 300.0;
    }

    void storedRadius()
    {
        QFETCH(QJsonValue, width);
        QFETCH(double, radius);
        // The detail holds two pairs; the circle must sit on the GF_Offset pair (22.5031,
        // 114.0052), not on GF_Lat and GF_Lng.
        TrackingFixture f;
        QJsonObject detail{{QStringLiteral("SerialNumber"), kFamilyCar},
                           {QStringLiteral("GF_Lat"), 22.5},
                           {QStringLiteral("GF_Lng"), 114.0},
                           {QStringLiteral("GF_Offset_Lat"), 22.5031},
                           {QStringLiteral("GF_Offset_Lng"), 114.0052}};
        // The "missing" row leaves the key out of the object entirely rather than storing an
        // undefined value.
        if (!width.isUndefined())
            detail.insert(QStringLiteral("GF_Width"), width);
        // A status-200 fault whose body wraps the detail under "d" replaces the simulator's
        // default detail answer.
        f.session.sim().scriptFault(kDetail, SimFault::status(200, QJsonDocument(QJsonObject{{QStringLiteral("d"), detail}}).toJson()));
        f.launchAndWaitForRow();
        // Waits until the fence holds the parsed detail; only then can the drawn circles be read.
        QTRY_VERIFY(f.track->fence().deviceDetail());
        QCoreApplication::processEvents();   // the circle is drawn after the answer's handler
        const auto drawn = circles(*f.track->mapView());
        // A radius of 0 in the data means no circle is expected at all.
        if (radius == 0.0) {
            QVERIFY(drawn.isEmpty());
            return;
        }
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn.first()->radius(), radius);
        QVERIFY(centredAt(*drawn.first(), 22.5031, 114.0052));
    }

    // Each appearance draws the stored fence again; a failed load (an answer that cannot be read included)
    // says so and leaves no circle; a "d" without a record leaves none either, without a notice.
    void storedFenceOnEachAppearance_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::addColumn<bool>("failed");
        QTest::newRow("500") << SimFault::status(500) << true;
        QTest::newRow("html page") << SimFault::html() << true;
        QTest::newRow("d null") << SimFault::nullD() << false;
    }

    void storedFenceOnEachAppearance()
    {
        QFETCH(SimFault, fault);
        QFETCH(bool, failed);
        TrackingFixture f;
        f.launchAndWaitForRow();
        // The simulator's default detail draws one 300 m circle on launch; the test needs that
        // circle so its removal can be seen.
        QTRY_COMPARE(circles(*f.track->mapView()).size(), 1);
        QCOMPARE(circles(*f.track->mapView()).first()->radius(), 300.0);
        // The fault applies to one detail request only, the one the next appearance makes.
        f.session.sim().scriptFault(kDetail, fault, 1);
        // Covering and uncovering the screen makes a new appearance, which loads the fence again.
        f.host.cover();
        f.host.uncover();
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCoreApplication::processEvents();
        // The launch circle is gone, so an appearance clears the fence before its load, whether
        // the load fails or yields nothing.
        QVERIFY(circles(*f.track->mapView()).isEmpty());
        QCOMPARE(notices(f.track), failed ? QStringList{Texts::text(QStringLiteral("bad_netword"))} : QStringList());
    }

    // Only the newest load draws: an older answer that comes later adds no second circle.
    void onlyTheNewestLoadDraws()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        QTRY_COMPARE(circles(*f.track->mapView()).size(), 1);
        // Only the next detail request is delayed by 300, so the first reload answers after the
        // second.
        f.session.sim().scriptFault(kDetail, SimFault::delay(300), 1);
        f.track->loadGeofence();
        // Waiting for each request count makes sure both loads were sent (2 is the launch load
        // plus the first reload) before the answers are awaited.
        QTRY_COMPARE(f.requests(kDetail).size(), 2);
        f.track->loadGeofence();
        QTRY_COMPARE(f.requests(kDetail).size(), 3);
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCoreApplication::processEvents();
        // One circle: the newest load replaced the launch circle, and the delayed older answer
        // drew nothing beside it.
        QCOMPARE(circles(*f.track->mapView()).size(), 1);
    }

    // Arming draws a 500 m circle at the latest row's display pair each time; disarming takes them all.
    void armTwiceThenDisarm()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        QTRY_COMPARE(circles(*f.track->mapView()).size(), 1);
        // The row is taken before arming; the arming circles must sit on its display pair.
        const MobileDeviceAndLocation row = *f.track->poll().deviceInfo();
        f.track->doShefang();
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(QStringLiteral("success"))});
        closeAlerts();
        f.track->doShefang();
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(QStringLiteral("success"))});
        closeAlerts();
        const auto armed = circles(*f.track->mapView());
        // Three circles: index 0 is the stored fence from launch, 1 and 2 come from the two arming
        // commands, which is why the loop starts at 1.
        QCOMPARE(armed.size(), 3);
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(armed.at(i)->radius(), 500.0);
            QVERIFY(centredAt(*armed.at(i), ValueKinds::real(row.OffsetLat), ValueKinds::real(row.OffsetLng)));
        }
        QCOMPARE(f.requests(kArm).size(), 2);
        f.track->doChefang();
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(QStringLiteral("success"))});
        // Disarming takes the stored fence as well, leaving the map empty.
        QVERIFY(circles(*f.track->mapView()).isEmpty());
    }

    // Arming and disarming are judged as device commands: a refusal, an error status, a page that is no
    // answer or a lost connection is a failure, and the map stays as it was.
    void commandOutcomes_data()
    {
        QTest::addColumn<bool>("arm");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("succeeded");
        for (const bool arm : {true, false}) {
            const char *name = arm ? "arm" : "disarm";
            QTest::addRow("%s: d true", name) << arm << int(Answer::Success) << true;
            QTest::addRow("%s: d false", name) << arm << int(Answer::RefusedD) << false;
            QTest::addRow("%s: status 500", name) << arm << int(Answer::Status500) << false;
            QTest::addRow("%s: html", name) << arm << int(Answer::Html) << false;
            QTest::addRow("%s: dropped", name) << arm << int(Answer::Dropped) << false;
        }
    }

    void commandOutcomes()
    {
        QFETCH(bool, arm);
        QFETCH(int, answer);
        QFETCH(bool, succeeded);
        TrackingFixture f;
        f.launchAndWaitForRow();
        QTRY_COMPARE(circles(*f.track->mapView()).size(), 1);
        scriptAnswer(f.session.sim(), arm ? kArm : kDisarm, Answer(answer));
        if (arm)
            f.track->doShefang();
        else
            f.track->doChefang();
        const QString outcome = Texts::text(succeeded ? QStringLiteral("success") : QStringLiteral("failure"));
        QTRY_COMPARE(alertMessages(), QStringList{outcome});
        QCOMPARE(openAlerts().first()->title(), Texts::text(QStringLiteral("prompt")));
        // Success when arming gives the stored circle plus the new one (2), success when disarming
        // leaves none (0), and any failure leaves the launch circle alone (1).
        const int expected = succeeded ? (arm ? 2 : 0) : 1;
        QCOMPARE(circles(*f.track->mapView()).size(), expected);
    }

    // Before the first row there is no device to arm: nothing is sent.
    void armingBeforeTheFirstRowSendsNothing()
    {
        TrackingFixture f;
        // With the device list failing, no row ever arrives, so there is no device to command.
        f.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::status(500));
        f.launch();
        // The failed poll must be over before pressing, so that pressing finds no row rather than
        // one still loading.
        QTRY_VERIFY(DeviceScreensSession::idle());
        f.track->doShefang();
        f.track->doChefang();
        // A second wait gives any request the presses might have started time to show up before
        // the counts are checked.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(f.requests(kArm).isEmpty());
        QVERIFY(f.requests(kDisarm).isEmpty());
        QVERIFY(alertMessages().isEmpty());
    }

    // The geofence screen sends a whole number of metres from 1 to the 32-bit limit; anything else in the
    // field shows the notice and sends nothing.
    void railField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");   // -1: nothing sent, the notice instead
        QTest::newRow("120") << QStringLiteral("120") << 120;
        QTest::newRow("blanks around") << QStringLiteral(" 75\t") << 75;
        // 2147483647 is accepted while 2147483648, one more, is refused with the notice.
        QTest::newRow("the 32-bit limit") << QStringLiteral("2147483647") << 2147483647;
        QTest::newRow("blank") << QString() << -1;
        QTest::newRow("spaces only") << QStringLiteral("   ") << -1;
        QTest::newRow("zero") << QStringLiteral("0") << -1;
        QTest::newRow("negative") << QStringLiteral("-50") << -1;
        QTest::newRow("fraction") << QStringLiteral("12.5") << -1;
        QTest::newRow("number and unit") << QStringLiteral("75 m") << -1;
        QTest::newRow("letters") << QStringLiteral("abc") << -1;
        QTest::newRow("one beyond the limit") << QStringLiteral("2147483648") << -1;
        QTest::newRow("beyond 32 bits") << QStringLiteral("99999999999") << -1;
    }

    void railField()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        TrackingFixture f;
        f.launchAndWaitForRow();
        // Alerts and requests left from launch are cleared so that only what the geofence screen
        // does is counted.
        closeAlerts();
        f.session.sim().clearRequests();
        auto *rail = new ElectricRailVC;
        // Without device info the screen's buttons stay disabled, as railButtons shows, and the
        // click would do nothing.
        rail->setDeviceInfo(*f.track->poll().deviceInfo());
        f.host.push(rail);
        QCOMPARE(rail->title(), Texts::text(QStringLiteral("e_rail")));
        rail->textField()->setText(text);
        rail->shefangBtn()->click();
        if (width < 0) {
            // The notice comes at once on the click, before any waiting, so validation happens
            // before anything is sent.
            QCOMPARE(notices(rail), QStringList{Texts::text(QStringLiteral("please_input_num"))});
            QTRY_VERIFY(DeviceScreensSession::idle());
            QVERIFY(f.requests(kArm).isEmpty());
            QVERIFY(alertMessages().isEmpty());
            return;
        }
        QTRY_COMPARE(f.requests(kArm).size(), 1);
        const QJsonObject body = f.requests(kArm).constFirst().json.toObject();
        // Blanks are trimmed and the width goes out as a JSON integer: " 75\t" is sent as 75.
        QCOMPARE(body.value(QStringLiteral("width")), QJsonValue(width));
        // The body key is "Serialnumber" as spelled here, and it carries the fixture's device.
        QCOMPARE(body.value(QStringLiteral("Serialnumber")), QJsonValue(kFamilyCar));
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(QStringLiteral("success"))});
    }

    // Without a device row the geofence screen offers nothing to press; disarming ignores the field.
    void railButtons()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        // The screen is built without device info, so both buttons start disabled.
        ElectricRailVC rail;
        QVERIFY(!rail.shefangBtn()->isEnabled());
        QVERIFY(!rail.chefangBtn()->isEnabled());
        rail.setDeviceInfo(*f.track->poll().deviceInfo());
        QVERIFY(rail.shefangBtn()->isEnabled());
        rail.textField()->setText(QStringLiteral("abc"));
        rail.chefangBtn()->click();
        QTRY_COMPARE(f.requests(kDisarm).size(), 1);
        // Disarming sends width 0 even though the field holds "abc", and shows no notice.
        QCOMPARE(f.requests(kDisarm).constFirst().json.toObject().value(QStringLiteral("width")), QJsonValue(0));
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(QStringLiteral("success"))});
    }

    // The screen factory makes both screens from their arguments.
    void registration()
    {
        // The screens are registered before the factory is asked for them by name.
        registerTrackingScreens();
        TrackingFixture f;
        f.launchAndWaitForRow();
        std::unique_ptr<Screen> rail(ScreenFactory::create(QStringLiteral("ElectricRailVC"),
                                                           {{QStringLiteral("deviceInfo"), QVariant::fromValue(*f.track->poll().deviceInfo())}}));
        auto *geofence = qobject_cast<ElectricRailVC *>(rail.get());
        QVERIFY(geofence);
        QCOMPARE(geofence->deviceInfo(), f.track->poll().deviceInfo());
        // Made without arguments, the geofence screen has no device info.
        std::unique_ptr<Screen> none(ScreenFactory::create(QStringLiteral("ElectricRailVC")));
        QVERIFY(!qobject_cast<ElectricRailVC *>(none.get())->deviceInfo());
        std::unique_ptr<Screen> screen(ScreenFactory::create(QStringLiteral("OnlineTrackVC"),
                                                             {{QStringLiteral("currentModel"), 1}, {QStringLiteral("isShowTrack"), true}}));
        auto *tracking = qobject_cast<OnlineTrackVC *>(screen.get());
        QVERIFY(tracking);
        // The tracking screen takes currentModel and isShowTrack from the argument map under those
        // keys.
        QCOMPARE(tracking->CurrentModel(), 1);
        QVERIFY(tracking->isShowTrack());
    }
};

VG_TEST(GeofenceTest)
#include "GeofenceTest.moc"
