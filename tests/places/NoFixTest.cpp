/*
 * Checks that each screen needing the phone's position sends nothing when there is no fix, and
 * shows the position_failed text instead. Each data row picks one user of the position. Routing to
 * a device runs on a tracking fixture and expects an alert. The other rows open one screen under a
 * MapSearchSession with no phone position and expect a notice over that screen. Every row ends by
 * requiring zero recorded requests to map search, routing or speed reports.
 */
#include "../tracking/TrackingFixture.h"
#include "PlacesTestSupport.h"
#include "ScreenHost.h"

#include "CloudDogVC.h"
#include "NavigationOptVC.h"
#include "NearSearchVC.h"
#include "PlaceSearchClient.h"
#include "SpeedLimitViewController.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QLineEdit>
#include <QTest>

using namespace PlacesTest;

namespace {

enum class User { Nearby, MyPlace, RouteToDevice, SpeedLimit };

// Every request the screens sent that needs a position: map search, routing, reports.
int positionedRequests(ServiceSimulator &sim)
{
    int count = 0;
    for (const RecordedRequest &request : sim.requests()) {
        // A request counts once, whichever of the three conditions it matches.
        count += request.path.contains(QLatin1String("mapsearch/")) || request.path.contains(QLatin1String("/route"))
                 || request.operation == QLatin1String("SaveEDOGData1");
    }
    return count;
}

} // namespace

// Registers User with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(User)

// Without a fix no user of the phone's position sends anything, and says why.
class NoFixTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Screen::setAnimationsEnabled(false); }
    void cleanup()
    {
        // Closes alerts and drops the source factory so that no row leaves either behind for the
        // next.
        closeAlerts();
        LocationService::setSourceFactory({});
    }

    void nothingIsSentWithoutAFix_data()
    {
        QTest::addColumn<User>("user");
        QTest::newRow("nearby search") << User::Nearby;
        QTest::newRow("my place as an end") << User::MyPlace;
        QTest::newRow("route to the device") << User::RouteToDevice;
        QTest::newRow("speed limit") << User::SpeedLimit;
    }

    void nothingIsSentWithoutAFix()
    {
        QFETCH(User, user);
        const QString failed = Texts::text(QStringLiteral("position_failed"));
        // Routing to a device uses its own fixture and returns early, so it never reaches the
        // session and switch below.
        if (user == User::RouteToDevice) {
            TrackingTest::TrackingFixture fixture;
            RuntimeConfig runtime = AppConfig::runtime();
            runtime.routeUrl = fixture.session.sim().root().toString() + QStringLiteral("route");
            AppConfig::setRuntime(runtime);
            // These sources are made without any position, so the tracking screen never gets a
            // fix.
            LocationService::setSourceFactory([](QObject *parent) { return new FakeLocationSource(parent); });
            fixture.launchAndWaitForRow();
            fixture.track->doDirect();
            // The refusal shows as an alert holding only the failure text.
            QTRY_COMPARE(TrackingTest::alertMessages(), QStringList{failed});
            QVERIFY(!fixture.track->route().isNavigation());
            QVERIFY(!fixture.track->route().search()->isInFlight(PlaceSearchRequest::Kind::Route));
            QVERIFY(!fixture.track->route().navigationRepeat().isActive());
            QCOMPARE(positionedRequests(fixture.session.sim()), 0);
            return;
        }
        // std::nullopt makes fake sources that never receive a position.
        MapSearchSession session(std::nullopt);
        Helper::setNoticeTiming({std::chrono::milliseconds(300), std::chrono::milliseconds(1)});
        QWidget *noticeOver = nullptr;
        // The hosted screens are held here, outside the switch, so they stay alive until the final
        // checks.
        std::unique_ptr<HostedScreen<NearSearchVC>> nearby;
        std::unique_ptr<HostedScreen<NavigationOptVC>> form;
        std::unique_ptr<HostedScreen<CloudDogVC>> report;
        switch (user) {
        case User::Nearby:
            nearby = std::make_unique<HostedScreen<NearSearchVC>>();
            nearby->screen->nearSearchBar()->setText(QStringLiteral("coffee"));
            nearby->screen->searchBarSearchButtonClicked();
            noticeOver = nearby->screen;
            break;
        case User::MyPlace:
            form = std::make_unique<HostedScreen<NavigationOptVC>>();
            form->screen->textFieldDidBeginEditing(form->screen->destinationText());
            form->screen->destinationText()->setText(Texts::text(QStringLiteral("my_place")));
            form->screen->textFieldTextChange();
            // Typing the my-place text without a fix leaves the destination unset.
            QVERIFY(!form->screen->toItem());
            noticeOver = form->screen;
            break;
        case User::SpeedLimit: {
            report = std::make_unique<HostedScreen<CloudDogVC>>();
            report->screen->imageViewTouch(0);
            auto *limits = qobject_cast<SpeedLimitViewController *>(report->nav->topViewController());
            QVERIFY(limits);
            limits->interClik(4);
            // The speed limit screen reports the failure as a notice, not an alert.
            QCOMPARE(openAlerts().size(), 0);
            noticeOver = limits;
            break;
        }
        case User::RouteToDevice:
            // This case is handled above and kept only so the switch covers every value.
            break;
        }
        QCOMPARE(notices(noticeOver), QStringList{failed});
        // Nothing is left in flight on the shared client, and no positioned request was recorded.
        QCOMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
        QCOMPARE(positionedRequests(session.session.sim()), 0);
    }
};

VG_TEST(NoFixTest)
#include "NoFixTest.moc"
