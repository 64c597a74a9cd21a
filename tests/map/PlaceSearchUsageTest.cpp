/*
 * Checks what the place search and routing client sends and gets back, against a fresh service
 * simulator per test. init saves the runtime configuration, then points the search and route URLs
 * at the simulator with its demo key. cleanup restores the language, the configuration and then
 * drops the simulator. A data-driven test runs each of the four request kinds in two interface
 * languages and checks the User-Agent, the language item and the limit. A second test checks that
 * route instructions come back in the chosen language.
 */
#include "AppConfig.h"
#include "MapSearchRoutes.h"
#include "PlaceSearchClient.h"
#include "ServiceSimulator.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

const QGeoCoordinate kCentre{22.5431, 114.0579};
// 0.01 degree north and east of the centre; used as the route destination.
const QGeoCoordinate kNorthEast{22.5531, 114.0679};

// Passed through the data table as an int and cast back in the test.
enum class Ask { Around, Keyword, Reverse, Route };

} // namespace

// What public search and routing instances ask of their clients: an identifying User-Agent, the language
// wanted, at most 40 places; the simulator's doubles hold the client to it.
class PlaceSearchUsageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceSimulator> m_sim;
    // The configuration as it was before init, so that cleanup can put it back.
    RuntimeConfig m_savedRuntime;

private Q_SLOTS:
    void init()
    {
        m_sim = std::make_unique<ServiceSimulator>();
        QVERIFY(m_sim->listen());
        m_savedRuntime = AppConfig::runtime();
        RuntimeConfig runtime = m_savedRuntime;
        // Each URL is the simulator's root followed by the route prefix for that service.
        runtime.placeSearchUrl = m_sim->root().toString() + MapSearchRoutes::kSearchPrefix;
        runtime.routeUrl = m_sim->root().toString() + MapSearchRoutes::kRoutePrefix;
        runtime.mapKey = MapSearchRoutes::kDemoKey;
        AppConfig::setRuntime(runtime);
    }

    void cleanup()
    {
        // Tests change the interface language, so English is put back for whatever runs next.
        Texts::useLanguages({QStringLiteral("en")});
        AppConfig::setRuntime(m_savedRuntime);
        m_sim.reset();
    }

    void requestsIdentifyTheAppAndAskForTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("interface");   // a preferred language of the phone
        QTest::addColumn<int>("ask");
        QTest::addColumn<QString>("languageItem");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("limit");         // empty: none sent
        // The search and route services name their language item differently.
        const QString searchLanguage = QStringLiteral("accept-language");
        const QString routeLanguage = QStringLiteral("locale");
        // The phone's language tag is reduced to the bare code expected in the request: en-US
        // gives en, zh-Hans-CN gives zh.
        for (const auto &[interface, code] : {std::pair{"en-US", "en"}, std::pair{"zh-Hans-CN", "zh"}}) {
            const QString phone = QString::fromLatin1(interface);
            const QString language = QString::fromLatin1(code);
            QTest::addRow("%s around", code) << phone << int(Ask::Around) << searchLanguage << language << QStringLiteral("40");
            QTest::addRow("%s keyword", code) << phone << int(Ask::Keyword) << searchLanguage << language << QStringLiteral("40");
            // Reverse geocoding and routing expect no limit item. queryItemValue returns an empty
            // string for a missing item, so an empty expected value checks that none was sent.
            QTest::addRow("%s reverse", code) << phone << int(Ask::Reverse) << searchLanguage << language << QString();
            QTest::addRow("%s route", code) << phone << int(Ask::Route) << routeLanguage << language << QString();
        }
    }

    void requestsIdentifyTheAppAndAskForTheInterfaceLanguage()
    {
        QFETCH(QString, interface);
        QFETCH(int, ask);
        QFETCH(QString, languageItem);
        QFETCH(QString, language);
        QFETCH(QString, limit);
        Texts::useLanguages({interface});
        PlaceSearchClient client;
        QSignalSpy failed(&client, &PlaceSearchClient::requestFailed);
        QSignalSpy places(&client, &PlaceSearchClient::placesAnswered);
        QSignalSpy cities(&client, &PlaceSearchClient::reGeocodeAnswered);
        QSignalSpy routes(&client, &PlaceSearchClient::routeAnswered);
        // Each kind of request answers on its own signal, so the check below sums the three answer
        // spies.
        switch (Ask(ask)) {
        case Ask::Around: client.searchAround(kCentre, QStringLiteral("coffee"), 2000); break;
        case Ask::Keyword: client.searchKeywords(QStringLiteral("hotel"), MapSearchRoutes::kCityName); break;
        case Ask::Reverse: client.reGeocode(kCentre, 10000); break;
        case Ask::Route: client.searchRoute(PlaceSearchRequest::RouteKind::Walking, kCentre, kNorthEast); break;
        }
        // Answered, not refused: the doubles turn away a client that does not name itself.
        QTRY_COMPARE(places.size() + cities.size() + routes.size(), 1);
        // Any failure means the request was refused or unanswered, even if a signal fired.
        QCOMPARE(failed.size(), 0);

        const QList<RecordedRequest> requests = m_sim->requests();
        // Exactly one request: the client made no retry or extra call.
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &request = requests.constFirst();
        QCOMPARE(request.header("User-Agent"), QByteArray("VehicleGuard/1.0"));
        const QUrlQuery query(request.query);
        // The item name differs by request kind, and its value must be the bare language code.
        QCOMPARE(query.queryItemValue(languageItem), language);
        QCOMPARE(query.queryItemValue(QStringLiteral("limit")), limit);
    }

    void routeStepsComeInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("firstStep");
        QTest::addColumn<QString>("arrival");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Head along Harbour Road")
                            << QStringLiteral("Arrive at destination");
        // Only the instruction text is translated; the street name stays as the service gives it.
        QTest::newRow("zh") << QStringLiteral("zh-Hans") << QStringLiteral("沿Harbour Road出发") << QStringLiteral("到达目的地");
    }

    void routeStepsComeInTheInterfaceLanguage()
    {
        QFETCH(QString, interface);
        QFETCH(QString, firstStep);
        QFETCH(QString, arrival);
        Texts::useLanguages({interface});
        PlaceSearchClient client;
        QSignalSpy routes(&client, &PlaceSearchClient::routeAnswered);
        client.searchRoute(PlaceSearchRequest::RouteKind::Driving, kCentre, kNorthEast);
        // Waits for the answer with QSignalSpy's default timeout.
        QVERIFY(routes.wait());
        // The route is the signal's second argument.
        const Route route = routes.constFirst().at(1).value<Route>();
        QVERIFY(!route.paths.isEmpty());
        const QList<RouteStep> &steps = route.paths.constFirst().steps;
        // The first and last steps carry the departure and arrival wording in the interface
        // language.
        QCOMPARE(steps.constFirst().instruction, firstStep);
        QCOMPARE(steps.constLast().instruction, arrival);
    }
};

VG_TEST(PlaceSearchUsageTest)
#include "PlaceSearchUsageTest.moc"
