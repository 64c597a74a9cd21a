/*
 * Turns NMEA text into a list of timestamped fixes once, at construction, and replays them on a
 * single-shot timer. emitNext publishes the fix at m_next and rearms the timer with pauseAfter,
 * which is the gap to the next fix's time stamp divided by the replay speed. That timer chain
 * keeps updates running until the list ends, or forever when looping. requestUpdate reuses
 * emitNext for a single fix. m_readable, set by the file constructor, decides between AccessError
 * and the other outcomes.
 */
#include "NmeaLocationSource.h"

#include "NmeaSentence.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Converts RMC speed to metres per second: 10 knots give 5.14444 m/s.
constexpr double kMetresPerSecondPerKnot = 0.514444;

} // namespace

NmeaLocationSource::NmeaLocationSource(QList<QGeoPositionInfo> fixes, QObject *parent)
    : QGeoPositionInfoSource(parent)
    , m_fixes(std::move(fixes))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &NmeaLocationSource::emitNext);
}

NmeaLocationSource::NmeaLocationSource(const QString &fileName, QObject *parent)
    : NmeaLocationSource(QList<QGeoPositionInfo>(), parent)
{
    QFile file(fileName);
    // A file that will not open leaves m_fixes empty and m_readable false, which startUpdates and
    // requestUpdate report as AccessError.
    m_readable = file.open(QIODevice::ReadOnly);
    if (m_readable)
        m_fixes = readFixes(file.readAll());
}

NmeaLocationSource *NmeaLocationSource::fromText(QByteArrayView text, QObject *parent)
{
    return new NmeaLocationSource(readFixes(text), parent);
}

QList<QGeoPositionInfo> NmeaLocationSource::readFixes(QByteArrayView text)
{
    QList<QGeoPositionInfo> fixes;
    std::optional<NmeaSentence> rmc;
    std::optional<NmeaSentence> gga;
    QDate lastDate;

    // Turns the pending RMC and GGA of one time stamp into a fix and then clears both; RMC
    // supplies position, speed and course when present, and GGA supplies the position only when it
    // stands alone.
    const auto flush = [&] {
        const std::optional<NmeaSentence> &main = rmc ? rmc : gga;
        if (main) {
            // GGA alone carries no date: the last one seen, else today's.
            const QDate date = rmc && rmc->date.isValid() ? rmc->date
                               : lastDate.isValid()       ? lastDate
                                                          : QDateTime::currentDateTimeUtc().date();
            QGeoCoordinate coordinate(main->latitude, main->longitude);
            if (gga && gga->altitude)
                coordinate.setAltitude(*gga->altitude);
            QGeoPositionInfo info(coordinate, QDateTime(date, main->time, Qt::UTC));
            if (rmc && rmc->speedKnots)
                info.setAttribute(QGeoPositionInfo::GroundSpeed, *rmc->speedKnots * kMetresPerSecondPerKnot);
            if (rmc && rmc->course)
                info.setAttribute(QGeoPositionInfo::Direction, *rmc->course);
            // A fix whose coordinate fails QGeoCoordinate::isValid is dropped, but its date still
            // carries over to later GGA-only fixes.
            if (coordinate.isValid())
                fixes.append(info);
            lastDate = date;
        }
        rmc.reset();
        gga.reset();
    };

    qsizetype from = 0;
    // Splits on newline, and the last line may lack one; NmeaSentence::parse removes a trailing
    // carriage return.
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        const auto sentence = NmeaSentence::parse(text.sliced(from, end - from));
        from = end + 1;
        // A sentence that does not parse or has no fix neither starts nor ends a group.
        if (!sentence || !sentence->hasFix)
            continue;
        const std::optional<NmeaSentence> &current = rmc ? rmc : gga;
        // A sentence of another second closes the pending fix: a GGA at 12:00:00 followed by an
        // RMC at 12:00:01 yields two fixes.
        if (current && current->time != sentence->time)
            flush();
        std::optional<NmeaSentence> &slot = sentence->kind == NmeaSentence::Kind::RMC ? rmc : gga;
        if (slot)
            flush();   // a second sentence of one kind within one second starts another fix
        (sentence->kind == NmeaSentence::Kind::RMC ? rmc : gga) = sentence;
    }
    flush();
    return fixes;
}

void NmeaLocationSource::setReplaySpeed(double factor)
{
    // Only finite positive factors are kept, so the division in pauseAfter always gives a positive
    // pause.
    if (std::isfinite(factor) && factor > 0)
        m_speed = factor;
}

QGeoPositionInfo NmeaLocationSource::lastKnownPosition(bool) const
{
    return m_last;
}

QGeoPositionInfoSource::PositioningMethods NmeaLocationSource::supportedPositioningMethods() const
{
    return SatellitePositioningMethods;
}

int NmeaLocationSource::minimumUpdateInterval() const
{
    return 0;
}

void NmeaLocationSource::startUpdates()
{
    if (!m_readable) {
        fail(AccessError);
        return;
    }
    // A restart clears an earlier error; a timer that is already active is left alone, so a
    // repeated start does not reset the pacing.
    m_error = NoError;
    if (!m_timer.isActive())
        m_timer.start(0);
}

void NmeaLocationSource::stopUpdates()
{
    m_timer.stop();
}

void NmeaLocationSource::requestUpdate(int)
{
    // Without fixes the single update fails: AccessError for a file that would not open, else
    // UpdateTimeoutError.
    if (m_fixes.isEmpty()) {
        fail(m_readable ? UpdateTimeoutError : AccessError);
        return;
    }
    if (m_timer.isActive())
        return;   // running updates bring the next fix anyway
    // Queued, so the answer arrives after the call returns; emitNext arms the timer for the
    // following fix, so the timer is stopped again to keep this to one update, unless startUpdates
    // began in between.
    QTimer::singleShot(0, this, [this] {
        if (m_timer.isActive())
            return;
        emitNext();
        m_timer.stop();
    });
}

void NmeaLocationSource::emitNext()
{
    // Past the last fix, a source that does not loop emits nothing more, even after startUpdates;
    // a looping one wraps to the first fix.
    if (m_next >= m_fixes.size()) {
        if (!m_looping || m_fixes.isEmpty())
            return;
        m_next = 0;
    }
    const qsizetype index = m_next++;
    m_last = m_fixes.at(index);
    // The timer is armed before the signal, so a slot that calls stopUpdates during
    // positionUpdated ends the chain; without looping, no timer follows the last fix.
    if (m_next < m_fixes.size() || m_looping)
        m_timer.start(pauseAfter(index));
    Q_EMIT positionUpdated(m_last);
}

int NmeaLocationSource::pauseAfter(qsizetype index) const
{
    const qsizetype next = index + 1;
    // One second is used after the last fix and when neighbouring stamps are invalid or not
    // increasing. A 30 s gap is capped at kLongestPauseMs, 10 s. At speed 10, stamps 2 s apart
    // give 200 ms.
    qint64 pause = 1000;
    if (next < m_fixes.size()) {
        const QDateTime from = m_fixes.at(index).timestamp();
        const QDateTime to = m_fixes.at(next).timestamp();
        if (from.isValid() && to.isValid() && to > from)
            pause = std::min<qint64>(from.msecsTo(to), kLongestPauseMs);
    }
    return int(std::lround(double(pause) / m_speed));
}

void NmeaLocationSource::fail(Error error)
{
    m_error = error;
    Q_EMIT errorOccurred(error);
}
