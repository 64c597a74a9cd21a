#pragma once

#include "MapPath.h"
#include "TraceEntries.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// The playback of a loaded trace: one entry per step of the step timer (its pace is the session's player
// speed), pause and play, rewind, and the points replayed so far. A step taken while isReplayMode() does not
// hold, or while paused, moves nothing. The start timer plays a newly loaded trace shortly after it shows.
class ReplayPlayer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kReplayStartMs = 50;

    ReplayPlayer(std::function<bool()> isReplayMode, QObject *parent = nullptr);

    // The trace entries; none while no replay is loaded.
    const std::optional<TraceEntries> &trackList() const { return m_trackList; }
    // The points replayed so far; none before the first step that moved.
    const std::shared_ptr<MapPath> &trackPath() const { return m_trackPath; }
    // The next entry to replay.
    int replayTimeIndex() const { return m_replayTimeIndex; }
    // 0 playing, 1 paused.
    int CurrentReplayMode() const { return m_currentReplayMode; }
    // A step timer exists (running or stopped); it is released only when the replay ends for good.
    bool hasReplayTimer() const { return m_timerHeld; }
    const QTimer &timerReplay() const { return m_timerReplay; }
    const QTimer &replayStartTimer() const { return m_replayStart; }

    void load(const TraceEntries &entries);
    // The replay ends for good: no trace, no points, no timers, back to the first entry.
    void clear();
    void scheduleStart() { m_replayStart.start(); }
    void cancelStart() { m_replayStart.stop(); }

    // The bar's play button: starts, pauses or plays on.
    void play();
    // Stores the session's player speed; a held timer takes the new pace at once.
    void setSpeed(double speed);
    // Back to the first entry with no points; the timer stops but stays held.
    void rewind();
    // Plays on from a rewind: the timer runs and the mode is playing.
    void playFromStart(bool announce);
    void startTimer();
    void stopTimer() { m_timerReplay.stop(); }
    // One step: the next entry, or the end.
    void step();
    // Appends a replayed fix; true when it began the points.
    bool addFix(double latitude, double longitude);

    // Tests drive the start and the steps themselves: the timers keep their state but never fire.
    void setDrivenByCaller(bool driven);

Q_SIGNALS:
    void fixReached(double latitude, double longitude);
    void progressed(float fraction);
    void ended();
    void playingChanged(bool playing);

private:
    std::function<bool()> m_isReplayMode;
    std::optional<TraceEntries> m_trackList;
    std::shared_ptr<MapPath> m_trackPath;
    int m_replayTimeIndex = 0;
    int m_currentReplayMode = 0;
    bool m_timerHeld = false;
    QTimer m_timerReplay;
    QTimer m_replayStart;
};
