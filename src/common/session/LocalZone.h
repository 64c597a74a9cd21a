#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QTimeZone>

#include <limits>
#include <optional>

// Reads many local date texts at once. Each conversion to or from Qt::LocalTime asks the C library to
// re-check the zone (a file lookup per date); this reads the system zone's rules once instead and gives
// UTC instants, as the service's own dates are.
class LocalZone
{
public:
    LocalZone();
    explicit LocalZone(const QTimeZone &zone);

    // A text of the pattern's fields (see LocalDates::parse) as the UTC instant it names in the local zone; a
    // time of the hour repeated when clocks go back as its first pass, as LocalDates::parse reads it.
    std::optional<QDateTime> parse(QByteArrayView utf8, const char *pattern) const;

private:
    // The zone's offset (seconds) that applies to a local time given as if it were UTC.
    int offsetForLocal(qint64 localAsUtcMSecs) const;
    // Remembers the span of UTC instants around the local time over which the offset stays the same.
    void findSpan(qint64 localAsUtcMSecs) const;
    int offsetAt(qint64 utcMSecs) const;

    QTimeZone m_zone;
    // The span of UTC instants, around the last one read, over which the offset stays the same; texts read
    // together are mostly close in time, so most fall inside it.
    mutable qint64 m_spanStart = 0;
    mutable qint64 m_spanEnd = 0;
    mutable int m_spanOffset = 0;
    mutable int m_offsetBefore = 0;   // before the span's start
};
