/*
 * Steps through a loaded trace, one entry per tick of a repeating timer whose interval comes from
 * the session's replay timer setting. Each step emits the entry's coordinate, if it has one, and
 * the fraction done, and the player emits ended once the index passes the last entry. play()
 * toggles pause while the timer runs, or starts the timer otherwise. A single-shot timer calls
 * play() shortly after a load, and addFix builds the path of points replayed so far.
 */
#include "ReplayPlayer.h"

#include "Singleton.h"

#include <cmath>

ReplayPlayer::ReplayPlayer(std::function<bool()> isReplayMode, QObject *parent)
    : QObject(parent)
    , m_isReplayMode(std::move(isReplayMode))
{
    m_timerReplay.setTimerType(Qt::PreciseTimer);
    connect(&m_timerReplay, &QTimer::timeout, this, &ReplayPlayer::step);
    // The start timer fires once, kReplayStartMs after scheduleStart.
    m_replayStart.setSingleShot(true);
    m_replayStart.setInterval(kReplayStartMs);
    connect(&m_replayStart, &QTimer::timeout, this, &ReplayPlayer::play);
}

void ReplayPlayer::load(const TraceEntries &entries)
{
    // Loading does not rewind; the screen clears the player before loading a new trace.
    m_trackList = entries;
}

void ReplayPlayer::clear()
{
    m_replayStart.stop();
    rewind();
    // With the timer no longer held, the next play() takes its starting branch.
    m_timerHeld = false;
    m_trackList.reset();
}

void ReplayPlayer::startTimer()
{
    // The session interval is in seconds, so 0.25 becomes 250 ms; restarting a running timer
    // applies the new interval.
    m_timerReplay.start(int(std::lround(Singleton::shared().getReplayTimerInterval() * 1000.0)));
    m_timerHeld = true;
}

void ReplayPlayer::play()
{
    if (m_timerHeld && m_timerReplay.isActive()) {
        // Pausing leaves the timer running; step ignores the ticks while the mode is 1.
        m_currentReplayMode = m_currentReplayMode == 1 ? 0 : 1;
        Q_EMIT playingChanged(m_currentReplayMode == 0);
        return;
    }
    // First press, or stopped at the end or on leaving the replay: play on from the next entry.
    startTimer();
    m_currentReplayMode = 0;
    Q_EMIT playingChanged(true);
}

void ReplayPlayer::setSpeed(double speed)
{
    Singleton::shared().setPlayerSpeed(speed);
    if (m_timerHeld)
        startTimer();
}

void ReplayPlayer::rewind()
{
    m_replayTimeIndex = 0;
    m_trackPath.reset();
    m_timerReplay.stop();
}

void ReplayPlayer::playFromStart(bool announce)
{
    startTimer();
    if (!announce)
        return;
    m_currentReplayMode = 0;
    Q_EMIT playingChanged(true);
}

void ReplayPlayer::step()
{
    if (!m_isReplayMode() || m_currentReplayMode == 1)
        return;
    const qsizetype count = m_trackList ? m_trackList->size() : 0;
    // The end is also reached at once when no trace is loaded, because count is 0 then.
    if (m_replayTimeIndex >= count) {
        m_timerReplay.stop();
        Q_EMIT ended();
        return;
    }
    // An entry without a coordinate takes its step without moving anything.
    if (const std::optional<TraceCoordinate> point = m_trackList->coordinate(m_replayTimeIndex))
        Q_EMIT fixReached(point->latitude, point->longitude);
    ++m_replayTimeIndex;
    // For example, after the 3rd of 12 entries this emits 0.25.
    Q_EMIT progressed(float(m_replayTimeIndex) / float(count));
}

bool ReplayPlayer::addFix(double latitude, double longitude)
{
    if (m_trackPath) {
        m_trackPath->addCoordinate(latitude, longitude);
        return false;
    }
    m_trackPath = MapPath::initWithCoordinate(latitude, longitude);
    return true;
}

void ReplayPlayer::setDrivenByCaller(bool driven)
{
    // Blocked signals keep the timers' state but stop their timeouts from reaching step and play.
    m_timerReplay.blockSignals(driven);
    m_replayStart.blockSignals(driven);
}
