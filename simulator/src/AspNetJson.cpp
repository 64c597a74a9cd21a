#include "AspNetJson.h"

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
