#include "DashboardReading.h"

#include "ObdReaders.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace DashboardReading {

std::optional<Answer> read(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue d = document.object().value(QLatin1String("d"));
    if (d.isNull())
        return Answer{};
    if (!d.isObject())
        return std::nullopt;
    // An "ObdInfo" that is absent or null is a reading of nothing: zeros and closed doors.
    return Answer{Tool::readOBDInfoFromObj(d.toObject().value(QLatin1String("ObdInfo"))).value_or(OBDInfo())};
}

} // namespace DashboardReading
