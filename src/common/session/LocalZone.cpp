#include "LocalZone.h"

#include "LocalDates.h"

namespace {

constexpr qint64 kNoEnd = std::numeric_limits<qint64>::max();
constexpr qint64 kNoStart = std::numeric_limits<qint64>::min();

} // namespace

LocalZone::LocalZone()
    : m_zone(QTimeZone::systemTimeZone())
{
}

LocalZone::LocalZone(const QTimeZone &zone)
    : m_zone(zone)
{
}

std::optional<QDateTime> LocalZone::parse(QByteArrayView utf8, const char *pattern) const
{
    if (!m_zone.isValid()) {
        std::optional<QDateTime> local = LocalDates::parse(utf8, pattern);
        return local ? std::optional<QDateTime>(local->toUTC()) : std::nullopt;
    }
    // The fields read as if they were UTC, then moved back by the zone's offset.
    const std::optional<qint64> asUtc = LocalDates::parseFields(utf8, pattern);
    if (!asUtc)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*asUtc - offsetForLocal(*asUtc) * 1000LL, Qt::UTC);
}

int LocalZone::offsetForLocal(qint64 localAsUtcMSecs) const
{
    const qint64 cached = localAsUtcMSecs - m_spanOffset * 1000LL;
    if (m_spanStart >= m_spanEnd || cached < m_spanStart || cached >= m_spanEnd)
        findSpan(localAsUtcMSecs);
    // Just after clocks went back the time also names an instant before the change, which is the one read.
    if (m_offsetBefore > m_spanOffset
        && localAsUtcMSecs - m_spanOffset * 1000LL - m_spanStart < (m_offsetBefore - m_spanOffset) * 1000LL)
        return m_offsetBefore;
    return m_spanOffset;
}

void LocalZone::findSpan(qint64 localAsUtcMSecs) const
{
    // The offset at the guess, then at the corrected instant: right also next to a change of offset.
    const int guess = offsetAt(localAsUtcMSecs);
    const int offset = offsetAt(localAsUtcMSecs - guess * 1000LL);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(localAsUtcMSecs - offset * 1000LL, Qt::UTC);
    const QTimeZone::OffsetData previous = m_zone.previousTransition(at.addMSecs(1));
    const QTimeZone::OffsetData next = m_zone.nextTransition(at);
    m_spanStart = previous.atUtc.isValid() ? previous.atUtc.toMSecsSinceEpoch() : kNoStart;
    m_spanEnd = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : kNoEnd;
    // A time the zone skips has no offset of its own: the span is the one of the instant reached.
    m_spanOffset = offsetAt(at.toMSecsSinceEpoch());
    m_offsetBefore = previous.atUtc.isValid() ? offsetAt(m_spanStart - 1) : offset;
}

int LocalZone::offsetAt(qint64 utcMSecs) const
{
    return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMSecs, Qt::UTC));
}
