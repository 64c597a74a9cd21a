#pragma once

#include <QJsonValue>
#include <QString>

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
};
