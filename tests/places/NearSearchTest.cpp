/*
 * Exercises the nearby search screen under a MapSearchSession, whose fake location source puts the
 * phone at the city centre. Each test waits for the first fix and for the map to settle, then
 * types words into the search bar and presses Return. It waits on the client's placesAnswered
 * signal before reading the pins, each listed as title and subtitle. The checks cover the pins
 * made from an answer, that searches and later fixes leave the map where it is, and that emptying
 * the field clears the pins and sends no request.
 */
#include "PlacesTestSupport.h"
#include "ScreenHost.h"

#include "Annotation.h"
#include "MapView.h"
#include "NearSearchVC.h"
#include "PlaceSearchClient.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace PlacesTest;

namespace {

QStringList titles(const MapView &map)
{
    QStringList found;
    for (const auto &annotation : map.annotations())
        found.append(annotation->title() + QStringLiteral(" | ") + annotation->subtitle());
    return found;
}

void searchFor(NearSearchVC &screen, const QString &words)
{
    screen.nearSearchBar()->setText(words);
    // Pressing Return in the field starts the search as a user would, rather than calling the
    // screen directly.
    QTest::keyClick(screen.nearSearchBar(), Qt::Key_Return);
}

} // namespace

// Places around the phone pinned on the map.
class NearSearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threePlacesThreePinsAndTheMapStays()
    {
        MapSearchSession session;
        HostedScreen<NearSearchVC> host;
        NearSearchVC &screen = *host.screen;
        QTRY_VERIFY(!screen.isFirst());   // centred on the phone's first fix
        // Waiting for the first fix and then for the animation to end means that before holds the
        // settled region, not an intermediate one.
        QTRY_VERIFY(!screen.mapView()->isAnimatingRegion());
        const CoordinateRegion before = screen.mapView()->region();
        QVERIFY(std::abs(before.center.latitude() - kCityCentre.latitude()) < 1e-6);

        // The spy is made before the search so the answer cannot be missed; wait() returns once a
        // new emission arrives.
        QSignalSpy answered(screen.search(), &PlaceSearchClient::placesAnswered);
        searchFor(screen, QStringLiteral("coffee"));
        QVERIFY(answered.wait());
        QCOMPARE(titles(*screen.mapView()),
                 (QStringList{QStringLiteral("Harbour Coffee | Harbour Coffee, Harbour Road, Harbour City"),
                              QStringLiteral("Bayside Coffee House | Bayside Coffee House, Bay Avenue, Harbour City"),
                              QStringLiteral("Old Town Coffee | Old Town Coffee, Market Street, Harbour City")}));
        // Pins are added without moving the map, so the centre is exactly what it was.
        QCOMPARE(screen.mapView()->region().center, before.center);
        // The first request to mapsearch/search carries the typed words as q.
        const QUrlQuery query(session.mapRequests(QStringLiteral("mapsearch/search")).constFirst().query);
        QCOMPARE(query.queryItemValue(QStringLiteral("q")), QStringLiteral("coffee"));

        // A search that finds nothing leaves no pins behind.
        searchFor(screen, QStringLiteral("volcano"));
        // The spy already holds the first answer, so wait() here waits for a second emission: the
        // answer to this search.
        QVERIFY(answered.wait());
        QVERIFY(screen.mapView()->annotations().isEmpty());
    }

    void anEmptySearchClearsThePinsAndAsksNothing()
    {
        MapSearchSession session;
        HostedScreen<NearSearchVC> host;
        NearSearchVC &screen = *host.screen;
        QTRY_VERIFY(!screen.isFirst());
        QSignalSpy answered(screen.search(), &PlaceSearchClient::placesAnswered);
        searchFor(screen, QStringLiteral("hotel"));
        QVERIFY(answered.wait());
        QCOMPARE(screen.mapView()->annotations().size(), 3);
        // A slow answer still on its way when the field is emptied must not bring pins back.
        session.session.sim().scriptFault(QStringLiteral("mapsearch/"), SimFault::delay(200), 1);
        searchFor(screen, QStringLiteral("coffee"));
        searchFor(screen, QString());
        // Emptying the field clears the pins at once, before the slow answer lands.
        QVERIFY(screen.mapView()->annotations().isEmpty());
        QTRY_VERIFY(!screen.search()->isInFlight(PlaceSearchRequest::Kind::Around));   // the slow answer handled
        QVERIFY(screen.mapView()->annotations().isEmpty());
        // Two requests were made, for hotel and coffee; the empty search sent nothing.
        QCOMPARE(session.mapRequests(QStringLiteral("mapsearch/")).size(), 2);
    }

    void laterFixesDoNotPullTheMapBack()
    {
        MapSearchSession session;
        HostedScreen<NearSearchVC> host;
        NearSearchVC &screen = *host.screen;
        QTRY_VERIFY(!screen.isFirst());
        QTRY_VERIFY(!screen.mapView()->isAnimatingRegion());
        // A source must exist before a later fix can be pushed through it.
        QTRY_VERIFY(!session.sources.isEmpty());
        const QGeoCoordinate moved(22.60, 114.10);
        // Setting the region without animation stands for the user panning away.
        screen.mapView()->setRegion(CoordinateRegion::make(moved, 0.02, 0.02), false);
        const QGeoCoordinate later(22.5441, 114.0589);
        // Only the most recently made source is given the later fix.
        session.sources.constLast()->setPosition(later);
        // The later fix reaches the map (the phone's marker moves there) and the view stays where the user put it.
        QTRY_COMPARE(screen.mapView()->userLocationCoordinate(), later);
        QVERIFY(!screen.mapView()->isAnimatingRegion());
        QCOMPARE(screen.mapView()->region().center, moved);
    }
};

VG_TEST(NearSearchTest)
#include "NearSearchTest.moc"
