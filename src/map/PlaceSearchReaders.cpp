#include "PlaceSearchReaders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Latitude and longitude come as texts ("22.5431") from the search API; numbers are taken too.
std::optional<double> degrees(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

QString cityOf(const QJsonObject &address)
{
    // The settlement's name sits under one of these, by its size.
    for (const char *member : {"city", "town", "village", "municipality", "county"}) {
        const QString name = address.value(QLatin1String(member)).toString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

void appendNumber(QByteArray &text, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr - buffer);
}

} // namespace

namespace PlaceSearchReaders {

std::optional<QList<MapPlace>> readPlaces(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return std::nullopt;
    QList<MapPlace> places;
    for (const QJsonValue &entry : document.array()) {
        const QJsonObject object = entry.toObject();
        const std::optional<double> lat = degrees(object.value(QLatin1String("lat")));
        const std::optional<double> lon = degrees(object.value(QLatin1String("lon")));
        if (!lat || !lon)
            continue;
        MapPlace place;
        place.address = object.value(QLatin1String("display_name")).toString();
        place.name = object.value(QLatin1String("name")).toString();
        if (place.name.isEmpty())
            place.name = place.address.section(QLatin1Char(','), 0, 0).trimmed();
        place.location = QGeoCoordinate(*lat, *lon);
        places.append(place);
    }
    return places;
}

std::optional<std::optional<QString>> readCity(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.contains(QLatin1String("error")))
        return std::optional<QString>();
    const QJsonValue address = object.value(QLatin1String("address"));
    if (!address.isObject())
        return std::nullopt;
    return std::optional<QString>(cityOf(address.toObject()));
}

std::optional<Route> readRoute(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue paths = document.object().value(QLatin1String("paths"));
    if (!paths.isArray())
        return std::nullopt;
    Route route;
    for (const QJsonValue &pathValue : paths.toArray()) {
        const QJsonObject path = pathValue.toObject();
        const QJsonArray coordinates =
            path.value(QLatin1String("points")).toObject().value(QLatin1String("coordinates")).toArray();
        const qsizetype count = coordinates.size();
        // The points once as numbers, so each step's text is cut from them without re-reading the JSON.
        std::vector<std::pair<double, double>> lngLat(std::size_t(count), {NAN, NAN});
        for (qsizetype i = 0; i < count; ++i) {
            const QJsonArray pair = coordinates.at(i).toArray();
            if (pair.size() >= 2)
                lngLat[std::size_t(i)] = {pair.at(0).toDouble(NAN), pair.at(1).toDouble(NAN)};
        }
        RoutePath routePath;
        for (const QJsonValue &instructionValue : path.value(QLatin1String("instructions")).toArray()) {
            const QJsonObject instruction = instructionValue.toObject();
            const QJsonArray interval = instruction.value(QLatin1String("interval")).toArray();
            RouteStep step;
            step.instruction = instruction.value(QLatin1String("text")).toString();
            const qsizetype from = qsizetype(interval.at(0).toInteger(-1));
            const qsizetype to = qsizetype(interval.at(1).toInteger(-1));
            QByteArray text;
            if (from >= 0 && to >= from && to < count) {
                text.reserve((to - from + 1) * 24);
                for (qsizetype i = from; i <= to; ++i) {
                    const auto [lng, lat] = lngLat[std::size_t(i)];
                    if (!std::isfinite(lng) || !std::isfinite(lat))
                        continue;
                    if (!text.isEmpty())
                        text.append(';');
                    appendNumber(text, lng);
                    text.append(',');
                    appendNumber(text, lat);
                }
            }
            step.polyline = QString::fromLatin1(text);
            routePath.steps.append(step);
        }
        route.paths.append(routePath);
    }
    return route;
}

} // namespace PlaceSearchReaders
