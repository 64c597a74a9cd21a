#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Tool {

// "getMobileImage": the "url" of each element of "d", in order. None for a blank or unreadable answer or a
// "d" that is missing, null or no list. Elements without a text "url" are left out.
std::optional<QStringList> readRemoteImagesFromJson(const QString &text);

// "getMobileImage": the elements of "d" as they came; none as above.
std::optional<QJsonArray> readTopboardsFromJson(const QString &text);

} // namespace Tool
