#include "ReplayPlayer.h"

#include "Singleton.h"
#include "TestRegistry.h"
#include "TraceEntries.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Three entries; the second has no coordinate.
TraceEntries threeEntries()
{
    const QByteArray data = "2024-01-10 10:00:10,35.0,22.543100,114.057900,0;no fix;2024-01-10 10:00:30,35.0,22.543460,114.057900,0";
    return TraceEntries::split(data, 0, data.size());
}

// A player of three entries at the default speed; the test takes the steps.
struct Player
{
    Player()
    {
        Singleton::shared().setPlayerSpeed(Singleton::kDefaultPlayerSpeed);
        player.setDrivenByCaller(true);
        player.load(threeEntries());
    }
    bool replayMode = true;
    ReplayPlayer player{[this] { return replayMode; }};
};

} // namespace

// The replay's playback alone: no screen, no map.
class ReplayPlayerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each step takes one entry: an entry without a coordinate moves nothing but counts; the step after the
    // last ends the replay and stops the timer, which stays held.
    void stepsThroughTheEntries()
    {
        Player p;
        QSignalSpy fixes(&p.player, &ReplayPlayer::fixReached);
        QSignalSpy progress(&p.player, &ReplayPlayer::progressed);
        QSignalSpy ended(&p.player, &ReplayPlayer::ended);
        p.player.play();
        for (int i = 0; i < 3; ++i)
            p.player.step();
        QCOMPARE(fixes.size(), 2);
        QCOMPARE(fixes.at(1).at(0).toDouble(), 22.54346);
        QCOMPARE(progress.size(), 3);
        QCOMPARE(progress.at(0).at(0).toFloat(), 1.0f / 3.0f);
        QCOMPARE(progress.at(2).at(0).toFloat(), 1.0f);
        QVERIFY(ended.isEmpty());
        p.player.step();
        QCOMPARE(ended.size(), 1);
        QVERIFY(!p.player.timerReplay().isActive());
        QVERIFY(p.player.hasReplayTimer());
        QCOMPARE(p.player.replayTimeIndex(), 3);
    }

    // Paused, or out of replay mode, a step moves nothing.
    void stepsThatMoveNothing()
    {
        Player p;
        QSignalSpy fixes(&p.player, &ReplayPlayer::fixReached);
        p.player.play();
        p.player.play();   // pause
        QCOMPARE(p.player.CurrentReplayMode(), 1);
        p.player.step();
        p.player.play();   // play on
        p.replayMode = false;
        p.player.step();
        QVERIFY(fixes.isEmpty());
        QCOMPARE(p.player.replayTimeIndex(), 0);
    }

    // Play starts, pauses and plays on; after the end, or a stop on leaving the replay, it starts the timer
    // again from the next entry.
    void playPausesAndPlaysOn()
    {
        Player p;
        QSignalSpy playing(&p.player, &ReplayPlayer::playingChanged);
        QVERIFY(!p.player.hasReplayTimer());
        p.player.play();
        QVERIFY(p.player.timerReplay().isActive());
        QCOMPARE(p.player.timerReplay().interval(), 720);
        p.player.play();
        p.player.play();
        QCOMPARE(playing.size(), 3);
        QCOMPARE(playing.at(0).at(0).toBool(), true);
        QCOMPARE(playing.at(1).at(0).toBool(), false);
        QCOMPARE(playing.at(2).at(0).toBool(), true);
        p.player.play();   // paused
        p.player.stopTimer();
        p.player.play();
        QVERIFY(p.player.timerReplay().isActive());
        QCOMPARE(p.player.CurrentReplayMode(), 0);
        QCOMPARE(playing.last().at(0).toBool(), true);
    }

    // The speed takes effect at once on a held timer, and only there.
    void speedChangesTheHeldTimer()
    {
        Player p;
        p.player.setSpeed(5.0);
        QVERIFY(!p.player.timerReplay().isActive());
        QCOMPARE(Singleton::shared().playerSpeed(), 5.0);
        p.player.play();
        QCOMPARE(p.player.timerReplay().interval(), 240);
        p.player.setSpeed(1.0);
        QCOMPARE(p.player.timerReplay().interval(), 1200);
        QVERIFY(p.player.timerReplay().isActive());
    }

    // A rewind keeps the trace and the held timer (stopped); clearing ends the replay for good.
    void rewindAndClear()
    {
        Player p;
        p.player.play();
        p.player.step();
        QVERIFY(p.player.addFix(22.5431, 114.0579));
        QVERIFY(!p.player.addFix(22.5436, 114.0579));
        QCOMPARE(p.player.trackPath()->pointCount(), std::uint64_t(2));
        p.player.rewind();
        QCOMPARE(p.player.replayTimeIndex(), 0);
        QVERIFY(!p.player.trackPath());
        QVERIFY(p.player.trackList());
        QVERIFY(p.player.hasReplayTimer());
        QVERIFY(!p.player.timerReplay().isActive());
        p.player.playFromStart(true);
        QVERIFY(p.player.timerReplay().isActive());
        p.player.scheduleStart();
        p.player.clear();
        QVERIFY(!p.player.trackList());
        QVERIFY(!p.player.hasReplayTimer());
        QVERIFY(!p.player.timerReplay().isActive());
        QVERIFY(!p.player.replayStartTimer().isActive());
    }
};

VG_TEST(ReplayPlayerTest)
#include "ReplayPlayerTest.moc"
