/*
 * Reads the banner answer. readTopboardsFromJson yields the "d" array, and
 * readRemoteImagesFromJson keeps each board's "url" in order.
 */
#include "BannerReaders.h"

#include "ServiceAnswer.h"

namespace Tool {

std::optional<QStringList> readRemoteImagesFromJson(const QString &text)
{
    const std::optional<QJsonArray> boards = readTopboardsFromJson(text);
    if (!boards)
        return std::nullopt;
    QStringList urls;
    urls.reserve(boards->size());
    for (const QJsonValue &board : *boards) {
        const QJsonValue url = board.toObject().value(QLatin1String("url"));
        // Boards without a string "url" are skipped, so the list can be shorter than the array.
        if (url.isString())
            urls.append(url.toString());
    }
    return urls;
}

std::optional<QJsonArray> readTopboardsFromJson(const QString &text)
{
    const QJsonValue d = ServiceAnswer::d(text);
    if (!d.isArray())
        return std::nullopt;
    return d.toArray();
}

} // namespace Tool
