#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Value forms of an ASP.NET JSON service, both ways.
class AspNetJson
{
public:
    // "/Date(<ms since epoch>)/"
    static QString date(qint64 msecsSinceEpoch);

    // Request members arrive as numbers or as texts; anything else gives the fallback.
    static int toInt(const QJsonValue &value, int fallback = 0);
    // true, a non-zero number or the text "true" (any case) / a non-zero number text.
    static bool toBool(const QJsonValue &value);
    // Absent and null give an empty text; numbers are written out.
    static QString toText(const QJsonValue &value);
    // A local time as the phone writes it, "MM/dd/yyyy HH:mm:ss" (blanks around it ignored), in ms since the
    // epoch; none when it does not match. A time of the hour repeated when clocks go back names two instants:
    // the earlier is read, as the phone reads its own texts.
    static std::optional<qint64> localTime(const QJsonValue &value);
};
