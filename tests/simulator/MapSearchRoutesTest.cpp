/*
 * Checks the simulator's map search, reverse lookup and routing endpoints over real HTTP. Each of
 * them refuses with 403 every User-Agent but the app's own, and a route's instruction texts follow
 * its locale parameter. init gives each test function a fresh listening simulator and cleanup
 * drops it. The get helper blocks on one reply through a QSignalSpy and returns its status and
 * body.
 */
#include "MapSearchRoutes.h"
#include "ServiceSimulator.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Two points and a car profile. The locale rows append their parameter to this path, which is why
// it already holds a query.
const QString kRoute = QStringLiteral("route?point=22.5431,114.0579&point=22.5531,114.0679&profile=car");

struct Answer
{
    int status = 0;
    QByteArray body;
};

} // namespace

// The map search and routing doubles as a public instance behaves: clients must name themselves, and the
// route's steps come in the language asked for.
class MapSearchRoutesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceSimulator> m_sim;
    QNetworkAccessManager m_manager;

    // A GET of path below the root; agent null leaves Qt's own User-Agent, empty sends an empty one.
    Answer get(const QString &path, const QByteArray &agent)
    {
        QNetworkRequest request(QUrl(m_sim->root().toString() + path));
        if (!agent.isNull())
            request.setRawHeader("User-Agent", agent);
        // The unique_ptr deletes the reply on every return, including the timeout.
        std::unique_ptr<QNetworkReply> reply(m_manager.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // A reply that has not finished after five seconds gives a default Answer, status 0, which
        // fails every status comparison.
        if (!finished.wait(5000))
            return {};
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

private Q_SLOTS:
    void init()
    {
        m_sim = std::make_unique<ServiceSimulator>();
        QVERIFY(m_sim->listen());
    }
    void cleanup() { m_sim.reset(); }

    void onlyTheAppsUserAgentIsAnswered_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<int>("status");
        const QList<std::pair<const char *, QString>> paths{
            {"search", QStringLiteral("mapsearch/search?q=coffee&format=jsonv2")},
            {"reverse", QStringLiteral("mapsearch/reverse?lat=22.5431&lon=114.0579&format=jsonv2")},
            {"route", kRoute},
        };
        // Each endpoint gets four rows, and only the last agent expects 200, so a missing check on
        // any endpoint shows up as a single row.
        for (const auto &[name, path] : paths) {
            // A null QByteArray makes get leave the header to Qt, while the empty one in the next
            // row sends the header with no value; both must be refused.
            QTest::addRow("%s, Qt's default", name) << path << QByteArray() << 403;
            QTest::addRow("%s, empty", name) << path << QByteArray("") << 403;
            QTest::addRow("%s, another client", name) << path << QByteArray("curl/7.88.1") << 403;
            QTest::addRow("%s, the app", name) << path << QByteArray("VehicleGuard/1.0") << 200;
        }
    }

    void onlyTheAppsUserAgentIsAnswered()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, agent);
        QFETCH(int, status);
        QCOMPARE(get(path, agent).status, status);
    }

    void routeStepsSpeakTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("steps");
        const QStringList english{QStringLiteral("Head along Harbour Road"), QStringLiteral("Continue on Harbour Road"),
                                  QStringLiteral("Turn onto Market Street"), QStringLiteral("Continue on Market Street"),
                                  QStringLiteral("Arrive at destination")};
        // Omitting the locale and asking for en must give the same English texts.
        QTest::newRow("none") << QString() << english;
        QTest::newRow("en") << QStringLiteral("&locale=en") << english;
        QTest::newRow("zh") << QStringLiteral("&locale=zh")
                            << QStringList{QStringLiteral("沿Harbour Road出发"), QStringLiteral("继续沿Harbour Road前行"),
                                           QStringLiteral("转入Market Street"), QStringLiteral("继续沿Market Street前行"),
                                           QStringLiteral("到达目的地")};
    }

    void routeStepsSpeakTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, steps);
        const Answer answer = get(kRoute + locale, "VehicleGuard/1.0");
        QCOMPARE(answer.status, 200);
        const QJsonArray paths = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("paths")).toArray();
        QCOMPARE(paths.size(), 1);   // no alternatives asked for
        QStringList texts;
        // Collects each instruction's text in order. A missing field reads as an empty string and
        // so fails the comparison instead of being skipped.
        for (const QJsonValue &instruction : paths.at(0).toObject().value(QStringLiteral("instructions")).toArray())
            texts.append(instruction.toObject().value(QStringLiteral("text")).toString());
        QCOMPARE(texts, steps);
    }
};

VG_TEST(MapSearchRoutesTest)
#include "MapSearchRoutesTest.moc"
