#pragma once

#include "TraceEntries.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// What a route trace answer holds for a replay.
struct TraceAnswer
{
    enum class Kind {
        Entries,      // at least one entry has a coordinate
        NoMovement,   // "d" null, or a text that is blank or has no entry with a coordinate
        Unreadable,   // not a JSON object, no "d", or a "d" that is neither a text nor null
    };

    Kind kind = Kind::Unreadable;
    TraceEntries entries;   // every entry of the text, readable or not; Entries only
};

// The route trace of "GetDeviceTraceDataStr": "d" is one text of entries, each followed by ";".
namespace Tool {

// The answer's bytes judged for a replay. The service's own form ({"d":"..."} or {"d":null}) is read byte
// by byte; only other forms go through the JSON parser.
TraceAnswer readTraceAnswer(const QByteArray &utf8);

// The entries of the trace; none for a blank answer, text that is not JSON, or a "d" that is missing,
// null, the empty text or not a text. Only a trailing ";" is dropped before the text is split on ";".
std::optional<TraceEntries> readLocationsFromJson(const QString &text);

// The same from the answer's UTF-8 bytes (ServiceCall::responseBytes), the path for long traces:
// a plain answer is read without building any text, and the entries share the buffer.
std::optional<TraceEntries> readLocationsFromJson(const QByteArray &utf8);

// The coordinates of every entry that has one, in order, read in the same pass as the answer: the path
// for drawing or replaying a long trace. None where readLocationsFromJson gives none.
std::optional<std::vector<TraceCoordinate>> readTraceCoordinatesFromJson(const QByteArray &utf8);

// The coordinate of one entry: latitude from part 2, longitude from part 3 (comma-separated, counted
// from 0). None for an entry with fewer than four parts or without a number in either; a reader of
// coordinates skips such an entry.
std::optional<TraceCoordinate> getCoordsFromString(const QString &entry);
std::optional<TraceCoordinate> getCoordsFromString(QByteArrayView entry);
inline std::optional<TraceCoordinate> getCoordsFromString(const QByteArray &entry)
{
    return getCoordsFromString(QByteArrayView(entry));
}

} // namespace Tool
