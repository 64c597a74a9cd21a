/*
 * Tests the driving route from the phone to the followed device on the tracking screen. Each slot
 * builds a fresh RouteFixture, readies or launches it, then starts routing in one of two ways:
 * through the button or doDirect against the service simulator, or by handing applyNavigationRoute
 * a Route built by pathOf. Checks read four things: the route requests the simulator recorded, the
 * step markers, lines and circles on the map, the navigation label, and the repeat timer. Route
 * answers arrive asynchronously, so each spy on routeAnswered is created before the action that
 * triggers the answer. Scripted simulator faults delay or fail the route answer.
 */
#include "RouteFixture.h"

#include "MapCircle.h"
#include "MapItem.h"
#include "MapPolyline.h"
#include "MapProjection.h"
#include "PlaceSearchClient.h"
#include "SegmentedControl.h"
#include "ServiceClient.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TrackingSummaryPanel.h"
#include "ValueKinds.h"

#include <QLabel>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace TrackingTest;

namespace {

// Builds a path of count steps named prefix1, prefix2 and so on. Each step's points are "lng,lat"
// pairs joined by ";", and each step ends where the next begins. For example, pathOf(2, "a") gives
// a1 = "114.05,22.5400;114.05,22.5410" and a2 = "114.05,22.5410;114.05,22.5420", so the line has
// three distinct points.
RoutePath pathOf(int count, const QString &prefix)
{
    RoutePath path;
    for (int i = 0; i < count; ++i) {
        // Steps go north in 0.001 degree stages from 22.54 with a fixed longitude.
        const double lat = 22.54 + i * 0.001;
        path.steps.append({prefix + QString::number(i + 1),
                           QStringLiteral("114.05,%1;114.05,%2").arg(lat, 0, 'f', 4).arg(lat + 0.001, 0, 'f', 4)});
    }
    return path;
}

} // namespace

// The driving route from the phone to the followed device.
class RouteToDeviceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two quick presses must produce a single route request, and must also start the repeating
    // navigation timer.
    void aDoublePressSendsOneRequestToTheDevicesDisplayPosition()
    {
        RouteFixture fixture;
        fixture.ready();
        OnlineTrackVC &track = *fixture.track;
        // The spy exists before the first click, so an answer that comes back quickly is still
        // counted.
        QSignalSpy answered(track.route().search(), &PlaceSearchClient::routeAnswered);
        track.sumView()->navigationButton()->click();
        track.sumView()->navigationButton()->click();
        QVERIFY(answered.wait());
        // The second click sent nothing, even though it came before the first answer.
        QCOMPARE(fixture.routeRequests().size(), 1);
        QVERIFY(track.route().isNavigation());
        QVERIFY(track.route().navigationRepeat().isActive());
        QCOMPARE(track.route().navigationRepeat().interval(), RouteToDevice::kNavigationRepeatMs);
        // Points are "lat,lng" with seven decimals; the first is the phone and the second is the
        // device.
        const QUrlQuery query(fixture.routeRequests().constFirst().query);
        const QStringList points = query.allQueryItemValues(QStringLiteral("point"));
        QCOMPARE(points.constFirst(), QStringLiteral("22.5431000,114.0579000"));
        const double lat = ValueKinds::real(track.poll().deviceInfo()->OffsetLat);
        const double lng = ValueKinds::real(track.poll().deviceInfo()->OffsetLng);
        // The device end is the poll row's OffsetLat/OffsetLng pair, not some other position of
        // the device.
        QCOMPARE(points.at(1), QString::number(lat, 'f', 7) + QLatin1Char(',') + QString::number(lng, 'f', 7));
        QCOMPARE(query.queryItemValue(QStringLiteral("profile")), QStringLiteral("car"));
        // The map went to the phone; the simulator's two paths of five steps are on it, the newest line only.
        QVERIFY(std::abs(track.mapView()->region().center.latitude() - kPhone.latitude()) < 1e-6);
        QCOMPARE(fixture.stepMarkersOnMap(), 10);
        QCOMPARE(lineCount(*track.mapView()), 1);
        QVERIFY(track.navigationLabel()->isVisible());
        QCOMPARE(track.navigationLabel()->text(), QStringLiteral("Head along Market Street"));
    }

    // Feeds routes directly, bypassing the simulator, to check what each new answer replaces on
    // the map and what it keeps.
    void severalPathsLeaveTheCirclesAndTheNewestLine()
    {
        RouteFixture fixture;
        fixture.ready();
        OnlineTrackVC &track = *fixture.track;
        QSignalSpy answered(track.route().search(), &PlaceSearchClient::routeAnswered);
        track.doDirect();
        QVERIFY(answered.wait());
        MapView &map = *track.mapView();
        // Circles are counted after the first answer, so the circle added on the next line must be
        // the only extra one left.
        const qsizetype fences = circles(map).size();
        map.addOverlay(MapCircle::circleWithCenterCoordinate(kPhone, 300));
        // A foreign polyline: the lineCount of 1 after the next apply shows it is removed along
        // with the earlier route line.
        map.addOverlay(MapPolyline::polylineWithCoordinates({kPhone, QGeoCoordinate(22.55, 114.06)}));
        // Path a has 3 steps and path b has 4, so 7 markers are expected.
        track.route().applyNavigationRoute(PlaceSearchRequest{}, Route{kPhone, kPhone, {pathOf(3, QStringLiteral("a")), pathOf(4, QStringLiteral("b"))}});
        // The earlier answer's markers went; the new ones of both paths stay.
        QCOMPARE(fixture.stepMarkersOnMap(), 7);
        QCOMPARE(circles(map).size(), fences + 1);
        QCOMPARE(lineCount(map), 1);
        // The route line is the last overlay, and it is drawn from the last path, b.
        const auto line = std::static_pointer_cast<MapPolyline>(map.overlays().constLast());
        QCOMPARE(line->pointCount(), std::size_t(5));   // path b: 4 steps sharing their ends
        // The step list and label also follow the last path, not the first.
        QCOMPARE(track.route().stepList(), (QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3"), QStringLiteral("b4")}));
        QCOMPARE(track.navigationLabel()->text(), QStringLiteral("b1"));
        // A marker stands on its step's first point, latitude second.
        RoutePath odd;
        odd.steps = {{QStringLiteral("odd"), QStringLiteral("10.5,20.25")}};
        track.route().applyNavigationRoute(PlaceSearchRequest{}, Route{kPhone, kPhone, {odd}});
        QCOMPARE(fixture.stepMarkersOnMap(), 1);
        QCOMPARE(track.stepMarkers().constFirst()->coordinate(), QGeoCoordinate(20.25, 10.5));
    }

    // The first path has no steps, and the second has empty instructions with one unreadable point
    // string. Only the step with readable points gets a marker, yet a line is still drawn.
    void aPathWithoutInstructionsShowsNoLabel()
    {
        RouteFixture fixture;
        fixture.ready();
        OnlineTrackVC &track = *fixture.track;
        // The simulator's answer is not awaited; the hand-built route below is applied on top of
        // it.
        track.doDirect();
        RoutePath bare;
        bare.steps = {{QString(), QStringLiteral("114.05,22.54;114.05,22.545")}, {QString(), QStringLiteral("nothing")}};
        track.route().applyNavigationRoute(PlaceSearchRequest{}, Route{kPhone, kPhone, {RoutePath{}, bare}});
        QVERIFY(!track.navigationLabel()->isVisible());
        QCOMPARE(fixture.stepMarkersOnMap(), 1);
        QCOMPARE(lineCount(*track.mapView()), 1);
    }

    // Checks that a repeat swaps the markers rather than adding to them.
    void aRepeatReplacesTheMarkers()
    {
        RouteFixture fixture;
        fixture.ready();
        OnlineTrackVC &track = *fixture.track;
        QSignalSpy answered(track.route().search(), &PlaceSearchClient::routeAnswered);
        // The repeat's timer, shortened, asks again on its own, whatever the first answer did.
        track.route().setNavigationRepeatInterval(1500);
        track.doDirect();
        QVERIFY(answered.wait());
        const int first = fixture.stepMarkersOnMap();
        QVERIFY(first > 0);
        QCOMPARE(fixture.routeRequests().size(), 1);
        QVERIFY(track.route().navigationRepeat().isActive());
        // This second answer comes only from the timer, since nothing else asks again.
        QVERIFY(answered.wait());
        QCOMPARE(fixture.routeRequests().size(), 2);
        QVERIFY(track.route().navigationRepeat().isActive());   // and schedules the next one
        QCOMPARE(fixture.stepMarkersOnMap(), first);
        QCOMPARE(lineCount(*track.mapView()), 1);
    }

    // Directions between two arbitrary items use the alternative-route search, not navigation, so
    // no markers or repeat appear.
    void directionsBetweenTwoItemsDrawTheFirstPathsLine()
    {
        RouteFixture fixture;
        fixture.ready();
        OnlineTrackVC &track = *fixture.track;
        MapView &map = *track.mapView();
        // Collects the route lines by picking the polylines whose first point projects to within
        // one map unit of the phone.
        const auto routeLines = [&map] {
            QList<std::shared_ptr<MapPolyline>> found;
            for (const auto &overlay : map.overlays()) {
                auto line = std::dynamic_pointer_cast<MapPolyline>(overlay);
                // The simulator's route starts on the phone; the track line does not.
                const MapProjection::MapPoint phone = MapProjection::fromCoordinate(kPhone.latitude(), kPhone.longitude());
                // More than one point is required because the checks below read points()[1].
                if (line && line->pointCount() > 1 && std::abs(line->points()[0].x - phone.x) < 1
                    && std::abs(line->points()[0].y - phone.y) < 1)
                    found.append(line);
            }
            return found;
        };
        const QGeoCoordinate far(22.5531, 114.0679);
        track.findDirectionsFrom(MapItem{kPhone, QStringLiteral("phone")}, MapItem{far, QString()});
        // Polls, because the line appears only once the asynchronous answer has been handled.
        QTRY_COMPARE(routeLines().size(), 1);
        QCOMPARE(fixture.routeRequests().size(), 1);
        const QUrlQuery query(fixture.routeRequests().constFirst().query);
        QCOMPARE(query.queryItemValue(QStringLiteral("profile")), QStringLiteral("car"));
        QCOMPARE(query.queryItemValue(QStringLiteral("algorithm")), QStringLiteral("alternative_route"));
        QCOMPARE(query.allQueryItemValues(QStringLiteral("point")),
                 (QStringList{QStringLiteral("22.5431000,114.0579000"), QStringLiteral("22.5531000,114.0679000")}));
        // Of the two paths answered, the first: it goes north first, so its second point keeps the longitude.
        const std::shared_ptr<MapPolyline> line = routeLines().constFirst();
        // Same x and a y shift over 100 units means the first leg runs due north or south, which
        // identifies the first path's line.
        QVERIFY(std::abs(line->points()[1].x - line->points()[0].x) < 1);
        QVERIFY(std::abs(line->points()[1].y - line->points()[0].y) > 100);
        QVERIFY(!track.route().isNavigation());
        QCOMPARE(fixture.stepMarkersOnMap(), 0);

        // A failed search draws nothing more.
        fixture.session.sim().scriptFault(QStringLiteral("route"), SimFault::status(500), 1);
        track.findDirectionsFrom(MapItem{kPhone, QString()}, MapItem{far, QString()});
        QTRY_COMPARE(fixture.routeRequests().size(), 2);
        // Waiting for idle ensures the failed answer has been handled before the line count is
        // read.
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(routeLines().size(), 1);
    }

    // Leaving navigation mode stops routing at once. The delayed answer still arrives, but must
    // leave no trace.
    void aModeSwitchEndsRoutingAndALateAnswerDrawsNothing()
    {
        RouteFixture fixture;
        fixture.ready();
        OnlineTrackVC &track = *fixture.track;
        // The answer is delayed 200 ms so the mode switch happens while the request is still
        // pending.
        fixture.session.sim().scriptFault(QStringLiteral("route"), SimFault::delay(200), 1);
        QSignalSpy answered(track.route().search(), &PlaceSearchClient::routeAnswered);
        track.doDirect();
        QTRY_COMPARE(fixture.routeRequests().size(), 1);
        track.segment()->setSelectedSegmentIndex(1);
        // The segment index is set directly and then the mode-change handler is called explicitly.
        track.trackTypeChanged();
        QVERIFY(!track.route().isNavigation());
        QVERIFY(!track.route().navigationRepeat().isActive());
        // routeAnswered still fires for the late answer; the checks below show it drew nothing.
        QVERIFY(answered.wait());
        QCOMPARE(fixture.stepMarkersOnMap(), 0);
        QVERIFY(!track.navigationLabel()->isVisible());
        // The button works again.
        track.doDirect();
        QVERIFY(track.route().isNavigation());
        QTRY_COMPARE(fixture.routeRequests().size(), 2);
    }

    // Covering the screen keeps routing alive, but uncovering it ends routing and clears the
    // route's overlays.
    void aReappearanceEndsRouting()
    {
        RouteFixture fixture;
        fixture.ready();
        OnlineTrackVC &track = *fixture.track;
        QSignalSpy answered(track.route().search(), &PlaceSearchClient::routeAnswered);
        track.doDirect();
        QVERIFY(answered.wait());
        // Monitoring: the track's line is not shown, the route's is.
        QVERIFY(!track.isShowTrack());
        MapView &map = *track.mapView();
        // The snapshot holds shared_ptrs, so removed overlays stay alive and their addresses
        // cannot be reused by new overlays before containsOverlay compares them.
        const QList<std::shared_ptr<MapOverlay>> earlier = map.overlays();
        QCOMPARE(lineCount(map), 1);
        fixture.host.cover();
        QVERIFY(track.route().navigationRepeat().isActive());   // routing goes on while hidden
        fixture.host.uncover();
        QVERIFY(!track.route().isNavigation());
        QVERIFY(!track.route().navigationRepeat().isActive());
        QCOMPARE(fixture.stepMarkersOnMap(), 0);
        // No line of the earlier visit is left, nor after the next fix.
        for (const std::shared_ptr<MapOverlay> &overlay : earlier)
            QVERIFY(overlay->kind() == MapOverlay::Kind::Circle || !map.containsOverlay(overlay.get()));
        // Waits for the next fix, then confirms it drew no line either.
        QTRY_VERIFY(track.movingObject());
        QCOMPARE(lineCount(map), 0);
    }

    // Deleting the screen must also stop the repeat timer and drop the pending answer.
    void aClosedScreenTakesItsRepeatAndAnswerAlong()
    {
        RouteFixture fixture;
        fixture.ready();
        // A repeat due 100 ms after the request, and its answer held until after the close.
        fixture.track->route().setNavigationRepeatInterval(100);
        fixture.session.sim().scriptFault(QStringLiteral("route"), SimFault::delay(150), 1);
        QSignalSpy recorded(&fixture.session.sim(), &ServiceSimulator::requestRecorded);
        // The watcher is the connection's context object, so the lambda is disconnected when the
        // watcher is destroyed at the end of the slot.
        QObject watcher;
        bool routeAnswerCame = false;
        QObject::connect(ServiceClient::sharedClient().networkManager(), &QNetworkAccessManager::finished, &watcher,
                         [&routeAnswerCame](QNetworkReply *reply) {
                             // Only replies whose path ends in /route set the flag; poll replies
                             // are ignored.
                             routeAnswerCame |= reply->url().path().endsWith(QLatin1String("/route"));
                         });
        fixture.track->doDirect();
        // Loops because requestRecorded also fires for requests other than the route one.
        while (fixture.routeRequests().isEmpty())
            QVERIFY(recorded.wait());
        // The QPointer becomes null when the route object is destroyed with the screen.
        const QPointer<RouteToDevice> route(&fixture.track->route());
        delete fixture.track;
        QVERIFY(!route);   // and with it the repeat's timer and the search client
        // The held answer comes back to no one, after the repeat was due: nothing more was asked.
        QTRY_VERIFY(routeAnswerCame);
        QCOMPARE(fixture.routeRequests().size(), 1);
    }

    // This fixture has no phone fix. Routing must fail with an alert, send nothing, and leave the
    // button usable.
    void withoutAFixNothingIsSentAndTheButtonWorksAgain()
    {
        RouteFixture fixture(false);
        fixture.launchAndWaitForRow();
        OnlineTrackVC &track = *fixture.track;
        track.doDirect();
        // Polls, because the alert appears only after the position attempt has ended.
        QTRY_COMPARE(alertMessages(), QStringList{Texts::text(QStringLiteral("position_failed"))});
        QVERIFY(!track.route().isNavigation());
        QVERIFY(!track.route().navigationRepeat().isActive());
        QVERIFY(!track.route().search()->isInFlight(PlaceSearchRequest::Kind::Route));
        QCOMPARE(fixture.routeRequests().size(), 0);
    }

    // The device list always fails, so no row exists. Pressing the button asks for the list again
    // instead of routing.
    void withoutADeviceRowNothingIsSentAndThePollStarts()
    {
        RouteFixture fixture;
        fixture.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::status(500));
        fixture.launch();
        OnlineTrackVC &track = *fixture.track;
        // The phone fix is awaited first, so the missing device row is the only reason routing
        // cannot start.
        QTRY_VERIFY(track.mapView()->locationService() && track.mapView()->locationService()->location());
        QTRY_VERIFY(DeviceScreensSession::idle());
        // The count is taken at idle, so the single extra GetDeviceList request can only have come
        // from doDirect.
        const qsizetype polls = fixture.requests(QStringLiteral("GetDeviceList")).size();
        track.doDirect();
        QTRY_COMPARE(fixture.requests(QStringLiteral("GetDeviceList")).size(), polls + 1);
        QVERIFY(!track.route().isNavigation());
        QCOMPARE(fixture.routeRequests().size(), 0);
    }
};

VG_TEST(RouteToDeviceTest)
#include "RouteToDeviceTest.moc"
