#include "TestRegistry.h"
#include "TourRun.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A stage's limit here: well over the run's poll.
constexpr int kLimitMs = 300;
// A limit the slide below never reaches.
constexpr int kAmpleLimitMs = 5000;
// Ample for a run of two stages that ends at its limits.
constexpr int kRunEndsMs = 10000;

// When the first stage sets the window moving, never to rest again.
enum class Moves { Never, AtStart, BeforeShot, AfterShot };

} // namespace

Q_DECLARE_METATYPE(Moves)

// Every wait of a stage ends at its limit, whether or not the window ever comes to rest, and the failure names the
// stage: a slide that never ends would otherwise hold the tour until the test's own time-out.
class TourRunTest : public QObject
{
    Q_OBJECT

    bool m_moving = false;
    QStringList m_pictures;
    QStringList m_failures;

    // The stages on a window that rests unless m_moving; false when the run does not end.
    bool run(QList<TourStage> stages)
    {
        TourRun tour(std::move(stages), 0, [this] { return !m_moving; }, [this](const QString &name) {
            m_pictures << (m_moving ? name + QStringLiteral(" (moving)") : name);
        });
        connect(&tour, &TourRun::failed, this, [this](const QString &what) { m_failures << what; });
        QSignalSpy finished(&tour, &TourRun::finished);
        tour.start();
        return finished.wait(kRunEndsMs);
    }

private Q_SLOTS:
    void init()
    {
        m_moving = false;
        m_pictures.clear();
        m_failures.clear();
    }

    void aStageFailsAtItsLimitByName_data()
    {
        QTest::addColumn<Moves>("moves");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("firstPicture");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("pictures");
        const QString stops = QStringLiteral("the window did not come to rest within 0 s");
        QTest::newRow("screen never ready: shot as it stands, the tour goes on")
            << Moves::Never << false << QStringLiteral("a.png") << QStringLiteral("a.png: its screen was not ready")
            << QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")};
        QTest::newRow("slide from its start never ends: shot as it stands, the tour stops")
            << Moves::AtStart << true << QStringLiteral("a.png") << QStringLiteral("a.png: ") + stops
            << QStringList{QStringLiteral("a.png (moving)")};
        QTest::newRow("a step without picture, named after the next")
            << Moves::AtStart << true << QString() << QStringLiteral("the way to b.png: ") + stops << QStringList();
        QTest::newRow("slide before its picture never ends")
            << Moves::BeforeShot << true << QStringLiteral("a.png") << QStringLiteral("a.png: ") + stops
            << QStringList{QStringLiteral("a.png (moving)")};
        QTest::newRow("slide left to the next stage: it never starts")
            << Moves::AfterShot << true << QStringLiteral("a.png") << QStringLiteral("b.png: ") + stops + QStringLiteral(" to start it")
            << QStringList{QStringLiteral("a.png")};
    }

    void aStageFailsAtItsLimitByName()
    {
        QFETCH(Moves, moves);
        QFETCH(bool, ready);
        QFETCH(QString, firstPicture);
        QFETCH(QString, failure);
        QFETCH(QStringList, pictures);
        const auto moveAt = [this, moves](Moves now) {
            return [this, moves, now] {
                m_moving = m_moving || moves == now;
                return true;
            };
        };
        const TourStage first{firstPicture, moveAt(Moves::AtStart), [ready] { return ready; }, kLimitMs,
                              moveAt(Moves::BeforeShot), moveAt(Moves::AfterShot)};
        const TourStage second{QStringLiteral("b.png"), [] { return true; }, [] { return true; }, kLimitMs};
        QVERIFY(run({first, second}));
        QCOMPARE(m_failures.size(), 1);
        QVERIFY2(m_failures.constFirst().startsWith(failure), qPrintable(m_failures.constFirst()));
        QCOMPARE(m_pictures, pictures);
    }

    // A slide that ends in time holds the picture back until it has.
    void aPictureWaitsForTheSlideToEnd()
    {
        QTimer slide;
        slide.setSingleShot(true);
        slide.setInterval(3 * TourRun::kPollMs);
        slide.callOnTimeout(this, [this] { m_moving = false; });
        const TourStage stage{QStringLiteral("a.png"),
                              [this, &slide] {
                                  m_moving = true;
                                  slide.start();
                                  return true;
                              },
                              [] { return true; }, kAmpleLimitMs};
        QVERIFY(run({stage}));
        QCOMPARE(m_failures, QStringList());
        QCOMPARE(m_pictures, QStringList{QStringLiteral("a.png")});
    }
};

VG_TEST(TourRunTest)
#include "TourRunTest.moc"
