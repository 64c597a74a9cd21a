#include "EDogTexts.h"

#include "Texts.h"
#include "ValueKinds.h"

namespace {

// The formats take one floating-point value, written as "%f" writes it.
QString withNumber(const char *key, double value)
{
    return Texts::text(QLatin1String(key)).arg(QString::asprintf("%f", value));
}

} // namespace

namespace EDogTexts {

QString typeName(const EDogData &point)
{
    return ValueKinds::display(point.typeName);
}

QString latitude(const EDogData &point)
{
    return withNumber("latitude", point.lat);
}

QString longitude(const EDogData &point)
{
    return withNumber("longitude", point.lng);
}

QString speedLimit(const EDogData &point)
{
    return withNumber("speed_limit", point.speed);
}

QString serialNumber(const EDogData &point)
{
    return Texts::text(QStringLiteral("serial_num")).arg(ValueKinds::display(point.name));
}

} // namespace EDogTexts
