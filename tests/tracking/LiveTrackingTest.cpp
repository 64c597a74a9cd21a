#include "DeviceCalloutAnnotation.h"
#include "DeviceDetailModalVC.h"
#include "FloatingPanel.h"
#include "MapPolyline.h"
#include "MovingAnnotation.h"
#include "NavigationItem.h"
#include "PlaceSearchClient.h"
#include "RouteFixture.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QSignalSpy>

#include <cmath>

using namespace TrackingTest;

namespace {

QGeoCoordinate displayPair(const MobileDeviceAndLocation &row)
{
    return QGeoCoordinate(ValueKinds::real(row.OffsetLat), ValueKinds::real(row.OffsetLng));
}

MobileDeviceAndLocation rowAt(const MobileDeviceAndLocation &row, double latitude, double longitude)
{
    MobileDeviceAndLocation moved = row;
    moved.OffsetLat = latitude;
    moved.OffsetLng = longitude;
    return moved;
}

bool near(const QGeoCoordinate &a, const QGeoCoordinate &b, double degrees = 1e-6)
{
    return std::abs(a.latitude() - b.latitude()) < degrees && std::abs(a.longitude() - b.longitude()) < degrees;
}

enum class Outcome { Success, Failure };
enum class Place { Current, OtherTab, PushedOver };

} // namespace

// The live half of the tracking screen: the poll and its chain, the marker, the line, the callout.
class LiveTrackingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first answer centres the map on the display pair with a span of 0.008 degrees; the marker and
    // the track start there.
    void firstAnswerSetsTheRegionOnTheDisplayPair()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        const MobileDeviceAndLocation row = *f.track->poll().deviceInfo();
        const QGeoCoordinate fix = displayPair(row);
        QVERIFY(std::abs(fix.latitude() - ValueKinds::real(row.Lat)) > 1e-4);   // the pairs differ
        const CoordinateRegion region = f.track->mapView()->region();
        QVERIFY(near(region.center, fix));
        QVERIFY(region.span.latitudeDelta >= 0.008 - 1e-6 && region.span.longitudeDelta >= 0.008 - 1e-6);
        QVERIFY(std::abs(std::min(region.span.latitudeDelta, region.span.longitudeDelta) - 0.008) < 1e-5);
        QCOMPARE(f.track->poll().fetchCount(), 1);
        QVERIFY(f.track->movingObject());
        QVERIFY(near(f.track->movingObject()->coordinate(), fix));
        QCOMPARE(OnlineTrackVC::path()->pointCount(), std::uint64_t(1));
        QCOMPARE(f.track->movingObject()->deviceName(), ValueKinds::display(row.DeviceName));
        QVERIFY(f.track->poll().timer().isActive());
        QCOMPARE(f.track->poll().timer().interval(), LivePoll::kPollIntervalMs);
    }

    // A fix 3 m from the last point adds none and leaves the marker, while the map centres on it; a
    // fix 20 m on is appended to the same line on the map.
    void shortStepsAddNoPoint()
    {
        TrackingFixture f(kFamilyCar, TrackingFixture::Host::Pushed, 0, true);
        f.launchAndWaitForRow();
        const MobileDeviceAndLocation row = *f.track->poll().deviceInfo();
        const QGeoCoordinate fix = displayPair(row);
        const std::shared_ptr<MapPolyline> line = f.track->trackLine();
        QVERIFY(line);

        const double threeMetres = 3.0 / 111320.0;
        f.track->setOnlineLocation(rowAt(row, fix.latitude() + threeMetres, fix.longitude()));
        QCOMPARE(OnlineTrackVC::path()->pointCount(), std::uint64_t(1));
        QVERIFY(near(f.track->movingObject()->coordinate(), fix));
        QVERIFY(near(f.track->mapView()->centerCoordinate(), QGeoCoordinate(fix.latitude() + threeMetres, fix.longitude())));

        const double twentyMetres = 20.0 / 111320.0;
        f.track->setOnlineLocation(rowAt(row, fix.latitude() + twentyMetres, fix.longitude()));
        QCOMPARE(OnlineTrackVC::path()->pointCount(), std::uint64_t(2));
        QVERIFY(near(f.track->movingObject()->coordinate(), QGeoCoordinate(fix.latitude() + twentyMetres, fix.longitude())));
        QCOMPARE(f.track->trackLine(), line);
        QCOMPARE(line->pointCount(), std::size_t(2));
        QCOMPARE(lineCount(*f.track->mapView()), 1);
    }

    // An answer that came but holds no row, or cannot be read, ends the chain; a failed exchange is
    // tried again 10 s later.
    void chainEnds_data()
    {
        QTest::addColumn<QString>("serialNumber");
        QTest::addColumn<int>("fault");   // -1 none, else SimFault::Kind
        QTest::addColumn<bool>("rearmed");
        QTest::newRow("empty rows") << QStringLiteral("999999999999999") << -1 << false;
        QTest::newRow("unreadable answer") << kFamilyCar << int(SimFault::Kind::Html) << false;
        QTest::newRow("status 500") << kFamilyCar << int(SimFault::Kind::Status) << true;
        QTest::newRow("dropped") << kFamilyCar << int(SimFault::Kind::Drop) << true;
    }

    void chainEnds()
    {
        QFETCH(QString, serialNumber);
        QFETCH(int, fault);
        QFETCH(bool, rearmed);
        TrackingFixture f(serialNumber);
        if (fault == int(SimFault::Kind::Html))
            f.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::html());
        else if (fault == int(SimFault::Kind::Status))
            f.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::status(500));
        else if (fault == int(SimFault::Kind::Drop))
            f.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::drop());
        f.launch();
        // The network stack sends a POST again on its own when the connection drops before the answer.
        QTRY_VERIFY(!f.requests(QStringLiteral("GetDeviceList")).isEmpty());
        QTRY_VERIFY(DeviceScreensSession::idle());
        QCOMPARE(f.track->poll().timer().isActive(), rearmed);
        QVERIFY(!f.track->poll().deviceInfo());
        QVERIFY(!f.track->movingObject());
        QVERIFY(notices(f.track).isEmpty());
        QVERIFY(alertMessages().isEmpty());
    }

    // Only a screen that is current when its answer comes polls again; an answer that comes after the
    // screen went away changes nothing at all.
    void rearm_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("outcome");
        for (const auto &[place, placeName] : {std::pair{Place::Current, "current"}, std::pair{Place::OtherTab, "other tab"},
                                               std::pair{Place::PushedOver, "pushed over"}}) {
            QTest::addRow("%s, success", placeName) << int(place) << int(Outcome::Success);
            QTest::addRow("%s, failure", placeName) << int(place) << int(Outcome::Failure);
        }
    }

    void rearm()
    {
        QFETCH(int, place);
        QFETCH(int, outcome);
        const bool tab = Place(place) == Place::OtherTab;
        TrackingFixture f(kFamilyCar, tab ? TrackingFixture::Host::Tab : TrackingFixture::Host::Pushed);
        f.launchAndWaitForRow();
        const MobileDeviceAndLocation first = *f.track->poll().deviceInfo();
        if (Outcome(outcome) == Outcome::Failure)
            f.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::status(500), 1);
        // The answer cannot come before the event loop runs again: the switch below happens first.
        f.track->loadCurrentLocation();
        QVERIFY(!f.track->poll().timer().isActive());
        if (Place(place) == Place::OtherTab)
            f.tabs->setSelectedIndex(1);
        else if (Place(place) == Place::PushedOver)
            f.host.cover();
        QTRY_VERIFY(DeviceScreensSession::idle());
        const bool current = Place(place) == Place::Current;
        QCOMPARE(f.track->poll().timer().isActive(), current);
        QCOMPARE(f.track->poll().fetchCount(), current && Outcome(outcome) == Outcome::Success ? 2 : 1);
        if (!current) {
            QCOMPARE(*f.track->poll().deviceInfo(), first);
            QVERIFY(!f.track->movingObject());
            QVERIFY(!OnlineTrackVC::path());
        }
    }

    // The live track lives while the screen shows: leaving drops it, and the next appearance begins
    // with a first fix again.
    void returningStartsWithAFirstFix()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        f.track->mapView()->setRegion(CoordinateRegion::make(f.track->mapView()->centerCoordinate(), 0.2, 0.2), false);
        f.host.cover();
        QVERIFY(!OnlineTrackVC::path());
        QVERIFY(!f.track->movingObject());
        QVERIFY(!f.track->poll().timer().isActive());
        f.host.uncover();
        QTRY_COMPARE(f.track->poll().fetchCount(), 2);
        QVERIFY(f.track->movingObject());
        const CoordinateRegion region = f.track->mapView()->region();
        QVERIFY(std::abs(std::min(region.span.latitudeDelta, region.span.longitudeDelta) - 0.008) < 1e-5);
    }

    // A row without a display position is kept, but moves no marker, adds no point and sets no region.
    void rowWithoutPosition()
    {
        TrackingFixture f(kSpareTracker);
        const CoordinateRegion before = f.track->mapView()->region();
        f.launchAndWaitForRow();
        QCOMPARE(ValueKinds::display(f.track->poll().deviceInfo()->Serialnumber), kSpareTracker);
        QVERIFY(!OnlineTrackVC::path());
        QVERIFY(!f.track->movingObject());
        QVERIFY(near(f.track->mapView()->region().center, before.center));
        QVERIFY(f.track->poll().timer().isActive());

        // Nor does a row whose display pair is 0 and 0.
        f.track->setOnlineLocation(rowAt(*f.track->poll().deviceInfo(), 0.0, 0.0));
        QVERIFY(!OnlineTrackVC::path());
    }

    // As tab 3 of the main interface the screen is always live, whatever mode it was left in.
    void tabThreeForcesLive()
    {
        TrackingFixture f(kFamilyCar, TrackingFixture::Host::Tab, 1, true);
        f.launchAndWaitForRow();
        QCOMPARE(f.track->CurrentModel(), 0);
        QCOMPARE(f.tabs->navigationItem()->title(), Texts::text(QStringLiteral("online_monitoring")));
        QVERIFY(!f.track->replayPopover());
    }

    // While a route to the device shows, fixes move the marker but not the map, and the route's line
    // stays beside the track's; the next appearance drops the route (its line and its step markers).
    void routeToTheDevice()
    {
        RouteFixture f(true, true);
        f.ready();
        MapView &map = *f.track->mapView();
        QSignalSpy answered(f.track->route().search(), &PlaceSearchClient::routeAnswered);
        f.track->doDirect();
        QVERIFY(answered.wait());
        QVERIFY(f.stepMarkersOnMap() > 0);
        const QGeoCoordinate centre = map.centerCoordinate();
        QVERIFY(near(centre, kPhone));
        const MobileDeviceAndLocation row = *f.track->poll().deviceInfo();
        const QGeoCoordinate fix = displayPair(row);
        f.track->setOnlineLocation(rowAt(row, fix.latitude() + 0.001, fix.longitude()));
        QVERIFY(near(map.centerCoordinate(), centre));
        QVERIFY(near(f.track->movingObject()->coordinate(), QGeoCoordinate(fix.latitude() + 0.001, fix.longitude())));
        QCOMPARE(lineCount(map), 2);

        f.host.cover();
        f.host.uncover();
        QVERIFY(!f.track->route().isNavigation());
        for (const auto &annotation : map.annotations())
            QVERIFY(qobject_cast<MovingAnnotation *>(annotation.get()));
        QTRY_COMPARE(f.track->poll().fetchCount(), 2);
        QCOMPARE(lineCount(map), 1);
        QVERIFY(f.track->trackLine());
    }

    // No chosen device: the alert, nothing sent; its button leads to the device list tab.
    void noDeviceAsksForOne()
    {
        TrackingFixture f(QString(), TrackingFixture::Host::Tab);
        f.launch();
        QTRY_VERIFY(alertMessages().contains(Texts::text(QStringLiteral("select_at_least_device"))));
        QVERIFY(f.requests(QStringLiteral("GetDeviceList")).isEmpty());
        QVERIFY(f.requests(QStringLiteral("GetDeviceDetial")).isEmpty());
        openAlerts().constFirst()->clickButton(0);
        QCOMPARE(f.tabs->selectedIndex(), 1);
    }

    // Selecting the marker shows the callout over it; its detail button opens the popup with the row.
    void markerCalloutAndPopup()
    {
        TrackingFixture f;
        f.launchAndWaitForRow();
        MapView &map = *f.track->mapView();
        AnnotationView *marker = map.viewForAnnotation(f.track->movingObject().get());
        QVERIFY(marker);
        map.selectAnnotation(f.track->movingObject().get(), false);
        QVERIFY(f.track->calloutAnnotation());
        QVERIFY(map.containsAnnotation(f.track->calloutAnnotation().get()));
        QVERIFY(near(f.track->calloutAnnotation()->coordinate(), f.track->movingObject()->coordinate()));
        map.deselectAnnotation(f.track->movingObject().get(), false);
        QVERIFY(!map.containsAnnotation(f.track->calloutAnnotation().get()));

        f.track->annotationDetail();
        FloatingPanel *panel = FloatingPanel::current();
        QVERIFY(panel);
        auto *popup = qobject_cast<DeviceDetailModalVC *>(panel->screen());
        QVERIFY(popup);
        QCOMPARE(popup->deviceInfo(), *f.track->poll().deviceInfo());
        panel->dismiss(false);
    }

    // Before the first row the detail buttons poll instead.
    void detailBeforeTheFirstRowPolls()
    {
        TrackingFixture f;
        f.session.sim().scriptFault(QStringLiteral("GetDeviceList"), SimFault::status(500), 1);
        f.launch();
        QTRY_VERIFY(DeviceScreensSession::idle());
        QVERIFY(!f.track->poll().deviceInfo());
        f.track->annotationDetail();
        QTRY_COMPARE(f.requests(QStringLiteral("GetDeviceList")).size(), 2);
        QVERIFY(!FloatingPanel::current() || !FloatingPanel::current()->isShowing());
        QTRY_VERIFY(f.track->poll().deviceInfo().has_value());
    }
};

VG_TEST(LiveTrackingTest)
#include "LiveTrackingTest.moc"
