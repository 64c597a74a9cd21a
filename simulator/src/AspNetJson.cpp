/*
 * Converts between the value forms of an ASP.NET JSON service and Qt types. date writes the
 * /Date(ms)/ text, the to* readers accept members sent as numbers, texts or booleans, and
 * localTime parses the phone's local time text into epoch milliseconds, reading the earlier
 * instant when a wall time repeats.
 */
#include "AspNetJson.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

QString AspNetJson::date(qint64 msecsSinceEpoch)
{
    return QStringLiteral("/Date(%1)/").arg(msecsSinceEpoch);
}

int AspNetJson::toInt(const QJsonValue &value, int fallback)
{
    if (value.isDouble())
        return static_cast<int>(std::trunc(value.toDouble()));
    if (value.isString()) {
        bool ok = false;
        // " 42 " gives 42, but "4.5" does not parse and gives the fallback.
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

bool AspNetJson::toBool(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        // "2" is true, while "yes" parses to 0 and is false.
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toInt() != 0;
    }
    return false;
}

QString AspNetJson::toText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

std::optional<qint64> AspNetJson::localTime(const QJsonValue &value)
{
    const QDateTime time = QLocale::c().toDateTime(toText(value).trimmed(), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    // The parser answers with either instant of a repeated hour (the later where clocks go back to midnight).
    // Offsets change months apart: a day before, the offset is the one before any change near the text.
    const qint64 picked = time.toMSecsSinceEpoch();
    // wall is the same date and time read as UTC. Subtracting the offset in force a day earlier
    // gives the instant under the older offset.
    const qint64 wall = QDateTime(time.date(), time.time(), Qt::UTC).toMSecsSinceEpoch();
    const int before = QDateTime::fromMSecsSinceEpoch(picked - 86400000LL).offsetFromUtc();
    const qint64 earlier = wall - before * 1000LL;
    // The candidate is used only if it is earlier and really has that older offset, which is so
    // only inside a repeated hour.
    if (earlier < picked && QDateTime::fromMSecsSinceEpoch(earlier).offsetFromUtc() == before)
        return earlier;
    return picked;
}
