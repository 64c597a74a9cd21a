/*
 * Reads the data list answer by falling back in steps: the item reader first, then a blank text or
 * a JSON object with "d" absent or null as an empty page, and anything else as a failure.
 */
#include "ObdItemsReading.h"

#include "ReportReaders.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ObdItemsReading {

std::optional<EasyUIDataGrid<GetKVD913KVD913RespData>> read(const QString &text)
{
    if (auto items = Tool::readGetKVD913KVD913RespDataFromJson(text))
        return items;
    if (text.trimmed().isEmpty())
        return EasyUIDataGrid<GetKVD913KVD913RespData>{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue d = document.object().value(QLatin1String("d"));
    if (d.isNull() || d.isUndefined())
        return EasyUIDataGrid<GetKVD913KVD913RespData>{};
    return std::nullopt;
}

} // namespace ObdItemsReading
