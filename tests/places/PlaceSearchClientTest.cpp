/*
 * Tests PlaceSearchClient's requests and answers against the simulator's map search and routing
 * doubles. A fresh MapSearchSession for each test points both URLs at the simulator and sets the
 * demo key. Each test calls client methods, then reads either the request the simulator recorded
 * or the arguments of the answer signal, where argument 0 is the request and argument 1 the
 * result. Other tests script faults on the simulator to check failure reporting, that only the
 * newest answer of a kind is handed over, and that no key appears in the log.
 */
#include "PlacesTestSupport.h"

#include "PlaceSearchClient.h"
#include "TestRegistry.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace PlacesTest;

namespace {

QUrlQuery queryOf(const RecordedRequest &request)
{
    return QUrlQuery(request.query);
}

// Filled by keepMessage while it is the installed message handler; the log test clears it before
// use.
QStringList logged;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged.append(text);
}

} // namespace

// The two adapters against the simulator's doubles: the queries built, the answers read, the failures.
class PlaceSearchClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a new session, and with it the configuration and location source factory the
    // session sets; cleanup tears it down before the next test.
    void init() { m_session = std::make_unique<MapSearchSession>(); }
    void cleanup() { m_session.reset(); }

    void eachRequestBuildsItsQuery_data()
    {
        // which selects the client call in the test's switch: 0 is around, 1 and 2 are keyword, 3
        // is reverse, 4 is a driving route and 5 a walking route.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("items");   // name=value pairs that must be present, decoded
        QTest::newRow("around") << 0 << QStringLiteral("mapsearch/search")
                                << QStringList{QStringLiteral("q=coffee"), QStringLiteral("bounded=1"),
                                               QStringLiteral("format=jsonv2")};
        QTest::newRow("keyword without city") << 1 << QStringLiteral("mapsearch/search")
                                              << QStringList{QStringLiteral("q=hotel & spa")};
        // A city is appended to the keywords after a comma and a space.
        QTest::newRow("keyword in city") << 2 << QStringLiteral("mapsearch/search")
                                         << QStringList{QStringLiteral("q=hotel, Harbour City")};
        // Coordinates go out with seven decimals, with latitude and longitude as separate items.
        QTest::newRow("reverse") << 3 << QStringLiteral("mapsearch/reverse")
                                 << QStringList{QStringLiteral("lat=22.5431000"), QStringLiteral("lon=114.0579000")};
        // Routing sends both ends as point items in latitude,longitude order, origin first, and
        // asks for an unencoded path.
        QTest::newRow("car") << 4 << QStringLiteral("route")
                             << QStringList{QStringLiteral("profile=car"), QStringLiteral("points_encoded=false"),
                                            QStringLiteral("point=22.5431000,114.0579000"),
                                            QStringLiteral("point=22.5531000,114.0679000")};
        QTest::newRow("foot") << 5 << QStringLiteral("route") << QStringList{QStringLiteral("profile=foot")};
    }

    void eachRequestBuildsItsQuery()
    {
        QFETCH(int, which);
        QFETCH(QString, path);
        QFETCH(QStringList, items);
        PlaceSearchClient client;
        QSignalSpy failed(&client, &PlaceSearchClient::requestFailed);
        const QGeoCoordinate far(22.5531, 114.0679);
        switch (which) {
        case 0: client.searchAround(kCityCentre, QStringLiteral("coffee"), 2000); break;
        case 1: client.searchKeywords(QStringLiteral("hotel & spa")); break;
        case 2: client.searchKeywords(QStringLiteral("hotel"), QStringLiteral("Harbour City")); break;
        case 3: client.reGeocode(kCityCentre, 10000); break;
        case 4: client.searchRoute(PlaceSearchRequest::RouteKind::Driving, kCityCentre, far); break;
        default: client.searchRoute(PlaceSearchRequest::RouteKind::Walking, kCityCentre, far); break;
        }
        QTRY_COMPARE(m_session->mapRequests(path).size(), 1);
        const RecordedRequest request = m_session->mapRequests(path).constFirst();
        QCOMPARE(request.method, QByteArray("GET"));
        // No cookie goes with a map request.
        QVERIFY(!request.hasHeader("Cookie"));
        const QUrlQuery query = queryOf(request);
        // The key is checked on every request type.
        QCOMPARE(query.queryItemValue(QStringLiteral("key")), MapSearchRoutes::kDemoKey);
        const auto decoded = query.queryItems(QUrl::FullyDecoded);
        for (const QString &item : items) {
            // Splits at the first '=' only, so the value may itself contain one.
            const QString name = item.section(QLatin1Char('='), 0, 0);
            const QString value = item.section(QLatin1Char('='), 1);
            QVERIFY2(decoded.contains({name, value}), qPrintable(item + QStringLiteral(" in ") + request.query));
        }
        // Waits until the request has been answered, then expects no failure from it.
        QTRY_COMPARE(ServiceClient::sharedClient().requestsInFlight(), 0);
        QCOMPARE(failed.size(), 0);
    }

    // A service reads a bare "+" as a space: the words must reach it as typed, whatever they hold.
    void userTextReachesTheServiceAsTyped_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("q");
        // Holds plus signs, an ampersand, an equals sign, a hash, a percent sign and an already
        // percent-encoded plus, each of which a naive encoding would change.
        const QString tricky = QStringLiteral("C++ & co = #1 a+b 100% %2B");
        QTest::newRow("around") << 0 << tricky << tricky;
        QTest::newRow("keyword") << 1 << tricky << tricky;
        // With a city, the expected q is the words, a comma, a space and the city.
        QTest::newRow("keyword in city") << 2 << QStringLiteral("1+1=2") << QStringLiteral("1+1=2, Harbour City");
        QTest::newRow("chinese") << 1 << QStringLiteral("深圳 咖啡+茶") << QStringLiteral("深圳 咖啡+茶");
        QTest::newRow("plus alone") << 1 << QStringLiteral("+") << QStringLiteral("+");
    }

    void userTextReachesTheServiceAsTyped()
    {
        QFETCH(int, which);
        QFETCH(QString, words);
        QFETCH(QString, q);
        PlaceSearchClient client;
        switch (which) {
        case 0: client.searchAround(kCityCentre, words, 2000); break;
        case 1: client.searchKeywords(words); break;
        default: client.searchKeywords(words, QStringLiteral("Harbour City")); break;
        }
        QTRY_COMPARE(m_session->mapRequests(QStringLiteral("mapsearch/search")).size(), 1);
        const QString raw = m_session->mapRequests(QStringLiteral("mapsearch/search")).constFirst().query;
        // No literal '+' may appear anywhere in the query, so spaces and plus signs must both be
        // percent-encoded.
        QVERIFY2(!raw.contains(QLatin1Char('+')), qPrintable(raw));
        // Read as a form-encoding service reads it.
        const QUrlQuery asRead(QString(raw).replace(QLatin1Char('+'), QStringLiteral("%20")));
        QCOMPARE(asRead.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), q);
        QVERIFY(asRead.hasQueryItem(QStringLiteral("format")));
        QCOMPARE(asRead.queryItemValue(QStringLiteral("key")), MapSearchRoutes::kDemoKey);
    }

    void noKeyConfiguredSendsNone()
    {
        RuntimeConfig runtime = AppConfig::runtime();
        // The session made in init set the demo key; clearing it here affects only requests made
        // afterwards.
        runtime.mapKey.clear();
        AppConfig::setRuntime(runtime);
        PlaceSearchClient client;
        QSignalSpy answered(&client, &PlaceSearchClient::placesAnswered);
        client.searchKeywords(QStringLiteral("coffee"));
        QVERIFY(answered.wait());
        // The key item must be absent altogether, not sent empty.
        QVERIFY(!queryOf(m_session->mapRequests(QStringLiteral("mapsearch/")).constFirst()).hasQueryItem(QStringLiteral("key")));
    }

    void aroundKeepsOnlyPlacesWithinTheRadius()
    {
        PlaceSearchClient client;
        QSignalSpy answered(&client, &PlaceSearchClient::placesAnswered);
        client.searchAround(kCityCentre, QStringLiteral("coffee"), 2000);
        QVERIFY(answered.wait());
        // Argument 1 of placesAnswered holds the places.
        const auto places = answered.constFirst().at(1).value<QList<MapPlace>>();
        QStringList names;
        for (const MapPlace &place : places) {
            names.append(place.name);
            // Each place kept is at most 2000 m from the centre, the radius passed to
            // searchAround.
            QVERIFY(place.location.distanceTo(kCityCentre) <= 2000);
            QVERIFY(place.address.contains(MapSearchRoutes::kCityName));
        }
        // "Corner Coffee" lies inside the searched box but outside the circle.
        QCOMPARE(names, (QStringList{QStringLiteral("Harbour Coffee"), QStringLiteral("Bayside Coffee House"),
                                     QStringLiteral("Old Town Coffee")}));
    }

    void keywordInAnotherCityFindsNothing()
    {
        PlaceSearchClient client;
        QSignalSpy answered(&client, &PlaceSearchClient::placesAnswered);
        const PlaceSearchRequest sent = client.searchKeywords(QStringLiteral("coffee"), QStringLiteral("Elsewhere"));
        QVERIFY(answered.wait());
        // The answer is matched to its request by serial, the one returned by searchKeywords.
        QCOMPARE(answered.constFirst().at(0).value<PlaceSearchRequest>().serial, sent.serial);
        QVERIFY(answered.constFirst().at(1).value<QList<MapPlace>>().isEmpty());
    }

    void reverseGeocodingGivesTheCity()
    {
        PlaceSearchClient client;
        QSignalSpy answered(&client, &PlaceSearchClient::reGeocodeAnswered);
        client.reGeocode(kCityCentre, 10000);
        QVERIFY(answered.wait());
        QCOMPARE(answered.constFirst().at(1).value<std::optional<QString>>(), std::optional<QString>(MapSearchRoutes::kCityName));
        // Far out at sea the service finds nothing: no result, not an empty city.
        client.reGeocode(QGeoCoordinate(0.5, 0.5), 10000);
        QVERIFY(answered.wait());
        // at(1) is the second emission, the answer for the point at sea.
        QCOMPARE(answered.at(1).at(1).value<std::optional<QString>>(), std::optional<QString>());
    }

    void routeStepsCarryTheirStretchOfThePath()
    {
        PlaceSearchClient client;
        QSignalSpy answered(&client, &PlaceSearchClient::routeAnswered);
        const QGeoCoordinate to(22.5531, 114.0679);
        client.searchRoute(PlaceSearchRequest::RouteKind::Driving, kCityCentre, to);
        QVERIFY(answered.wait());
        const Route route = answered.constFirst().at(1).value<Route>();
        QCOMPARE(route.origin, kCityCentre);
        QCOMPARE(route.destination, to);
        QCOMPARE(route.paths.size(), 2);   // driving offers the other corner too
        const RoutePath &first = route.paths.constFirst();
        QCOMPARE(first.steps.size(), 5);
        QCOMPARE(first.steps.at(0).instruction, QStringLiteral("Head along Harbour Road"));
        // The first step runs from the origin; consecutive steps share their end point; the last is the arrival.
        QCOMPARE(first.steps.at(0).polyline, QStringLiteral("114.0579,22.5431;114.0579,22.5456;114.0579,22.5481"));
        // The second step begins at 114.0579,22.5481, where the first step ends.
        QCOMPARE(first.steps.at(1).polyline.section(QLatin1Char(';'), 0, 0), QStringLiteral("114.0579,22.5481"));
        QCOMPARE(first.steps.at(4).instruction, QStringLiteral("Arrive at destination"));
        // The arrival step is the single destination point.
        QCOMPARE(first.steps.at(4).polyline, QStringLiteral("114.0679,22.5531"));
        // The alternative goes east first.
        QCOMPARE(route.paths.at(1).steps.at(0).polyline.section(QLatin1Char(';'), 1, 1), QStringLiteral("114.0604,22.5431"));

        client.searchRoute(PlaceSearchRequest::RouteKind::Walking, kCityCentre, to);
        QVERIFY(answered.wait());
        // A walking route gets a single path.
        QCOMPARE(answered.at(1).at(1).value<Route>().paths.size(), 1);
    }

    void failuresAreReportedAndNothingIsAnswered_data()
    {
        QTest::addColumn<SimFault>("fault");
        QTest::newRow("500") << SimFault::status(500);
        QTest::newRow("malformed") << SimFault::nonJson();
        QTest::newRow("html") << SimFault::html();
        QTest::newRow("empty body") << SimFault::empty();
        QTest::newRow("dropped") << SimFault::drop();
    }

    void failuresAreReportedAndNothingIsAnswered()
    {
        QFETCH(SimFault, fault);
        m_session->session.sim().scriptFault(QStringLiteral("mapsearch/"), fault);
        // Both prefixes get the fault, so each of the three requests below meets it.
        m_session->session.sim().scriptFault(QStringLiteral("route"), fault);
        PlaceSearchClient client;
        QSignalSpy failed(&client, &PlaceSearchClient::requestFailed);
        QSignalSpy places(&client, &PlaceSearchClient::placesAnswered);
        QSignalSpy cities(&client, &PlaceSearchClient::reGeocodeAnswered);
        QSignalSpy routes(&client, &PlaceSearchClient::routeAnswered);
        client.searchAround(kCityCentre, QStringLiteral("coffee"), 2000);
        client.reGeocode(kCityCentre, 10000);
        client.searchRoute(PlaceSearchRequest::RouteKind::Driving, kCityCentre, QGeoCoordinate(22.55, 114.06));
        // One requestFailed per request, three in all, and not a single answer signal.
        QTRY_COMPARE(failed.size(), 3);
        QCOMPARE(places.size() + cities.size() + routes.size(), 0);
        // A failed around search no longer counts as in flight.
        QVERIFY(!client.isInFlight(PlaceSearchRequest::Kind::Around));
    }

    void onlyTheNewestAnswerOfAKindIsHandedOver()
    {
        PlaceSearchClient client;
        QSignalSpy answered(&client, &PlaceSearchClient::placesAnswered);
        // The one-shot 300 ms delay holds back the first keyword request, for coffee, so the hotel
        // answer comes first.
        m_session->session.sim().scriptFault(QStringLiteral("mapsearch/"), SimFault::delay(300), 1);
        client.searchKeywords(QStringLiteral("coffee"));
        const PlaceSearchRequest newest = client.searchKeywords(QStringLiteral("hotel"));
        QVERIFY(answered.wait());
        // Waiting until no keyword request is in flight lets the late coffee answer arrive and be
        // dropped.
        QTRY_VERIFY(!client.isInFlight(PlaceSearchRequest::Kind::Keyword));
        // Only the hotel answer was handed over; the later coffee answer was not.
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.constFirst().at(0).value<PlaceSearchRequest>().serial, newest.serial);
        QCOMPARE(answered.constFirst().at(1).value<QList<MapPlace>>().constFirst().name, QStringLiteral("Harbour Hotel"));
    }

    void theKeyNeverReachesTheLog()
    {
        // Enables every vg.* logging category so the client's log lines reach the handler.
        QLoggingCategory::setFilterRules(QStringLiteral("vg.*=true"));
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        {
            // The client is destroyed at the end of this block, so anything it logs on destruction
            // is caught before the handler is restored.
            PlaceSearchClient client;
            QSignalSpy failed(&client, &PlaceSearchClient::requestFailed);
            QSignalSpy answered(&client, &PlaceSearchClient::placesAnswered);
            client.searchKeywords(QStringLiteral("coffee"));
            QVERIFY(answered.wait());
            // A server error on routing drives the failure logging.
            m_session->session.sim().scriptFault(QStringLiteral("route"), SimFault::status(500));
            client.searchRoute(PlaceSearchRequest::RouteKind::Driving, kCityCentre, QGeoCoordinate(22.55, 114.06));
            QVERIFY(failed.wait());
            RuntimeConfig runtime = AppConfig::runtime();
            runtime.mapKey = QStringLiteral("ffffffffffffffffffffffffffffffff");   // refused by the double
            AppConfig::setRuntime(runtime);
            client.reGeocode(kCityCentre, 10000);
            // The double refuses the key, so the reverse request fails and its failure is logged.
            QVERIFY(failed.wait());
        }
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        // An empty log would pass the checks below without proving anything, so some logging is
        // required.
        QVERIFY(!logged.isEmpty());
        for (const QString &line : std::as_const(logged)) {
            // Neither the demo key nor the refused key may appear in any logged line.
            QVERIFY2(!line.contains(MapSearchRoutes::kDemoKey), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("ffffffff")), qPrintable(line));
        }
    }

private:
    // Held through a pointer so that init and cleanup can make and drop a session for each test.
    std::unique_ptr<MapSearchSession> m_session;
};

VG_TEST(PlaceSearchClientTest)
#include "PlaceSearchClientTest.moc"
