#include "EDogTexts.h"

#include "Texts.h"
#include "ValueKinds.h"

namespace {

// Positions with the six decimals of "%f"; a limit as the whole number it nearly always is (60, not
// 60.000000). The C locale's digits either way.
QString withNumber(const char *key, double value, bool position)
{
    const QString number = position ? QString::asprintf("%f", value) : QString::number(value, 'g', 6);
    return Texts::text(QLatin1String(key)).arg(number);
}

} // namespace

namespace EDogTexts {

QString typeName(const EDogData &point)
{
    return ValueKinds::display(point.typeName);
}

QString latitude(const EDogData &point)
{
    return withNumber("latitude", point.lat, true);
}

QString longitude(const EDogData &point)
{
    return withNumber("longitude", point.lng, true);
}

QString speedLimit(const EDogData &point)
{
    return withNumber("speed_limit", point.speed, false);
}

QString serialNumber(const EDogData &point)
{
    return Texts::text(QStringLiteral("serial_num")).arg(ValueKinds::display(point.name));
}

} // namespace EDogTexts
