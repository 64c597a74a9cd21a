/*
 * Turns the bodies of search, reverse-geocoding and routing answers into places, a city or a
 * route. Places and cities are read through a QJsonDocument. Routes are read in a single pass with
 * a JsonScanner: each path first collects its coordinate list and its raw instructions, and only
 * then cuts each step's polyline out of the points by the instruction's interval. Every reader
 * gives none when the body does not have the expected shape.
 */
#include "PlaceSearchReaders.h"

#include "JsonScanner.h"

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
    // A text that does not parse, or parses to something not finite, gives none, so readPlaces
    // skips that entry.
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

using LngLat = std::pair<double, double>;

// from and to stay -1 when the interval is missing or unreadable, which makes stepText give an
// empty polyline.
struct RawInstruction
{
    QString text;
    qsizetype from = -1;
    qsizetype to = -1;
};

// An interval's end: a whole number, else -1.
qsizetype pointIndex(std::optional<double> number)
{
    // 3.0 gives 3; 3.5, NaN, a missing number or a magnitude above 1e15 gives -1, and the bound
    // keeps the conversion to qsizetype in range.
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || std::abs(*number) > 1e15)
        return -1;
    return qsizetype(*number);
}

// "coordinates": [[lng, lat, ...], ...]; an entry without two numbers keeps its place as NaN.
void readCoordinates(JsonScanner &json, std::vector<LngLat> &lngLat)
{
    lngLat.clear();
    if (!json.beginArray()) {
        json.skipValue();
        return;
    }
    while (json.nextElement()) {
        // Unreadable entries still take a slot, so index i in lngLat stays the answer's point i
        // that the intervals refer to.
        LngLat point{NAN, NAN};
        if (json.beginArray()) {
            double numbers[2] = {NAN, NAN};
            int count = 0;
            for (; json.nextElement(); ++count) {
                if (count < 2)
                    numbers[count] = json.readNumber().value_or(NAN);
                else
                    json.skipValue();
            }
            // With two or more elements the point is kept even if one number was unreadable; its
            // NaN makes stepText drop it.
            if (count >= 2)
                point = {numbers[0], numbers[1]};
        } else {
            json.skipValue();
        }
        lngLat.push_back(point);
    }
}

void readPoints(JsonScanner &json, std::vector<LngLat> &lngLat)
{
    lngLat.clear();
    // A "points" value that is not an object, such as a text, leaves lngLat empty, so every step
    // of the path gets an empty polyline.
    if (!json.beginObject()) {
        json.skipValue();
        return;
    }
    QString name;
    while (json.nextMember(name)) {
        if (name == QLatin1String("coordinates"))
            readCoordinates(json, lngLat);
        else
            json.skipValue();
    }
}

RawInstruction readInstruction(JsonScanner &json)
{
    RawInstruction instruction;
    if (!json.beginObject()) {
        json.skipValue();
        return instruction;
    }
    QString name;
    while (json.nextMember(name)) {
        if (name == QLatin1String("text")) {
            instruction.text = json.readString().value_or(QString());
        } else if (name == QLatin1String("interval")) {
            // Reset first, so a repeated "interval" counts only once, and a one-element interval
            // such as [5] leaves "to" at -1.
            instruction.from = instruction.to = -1;
            if (!json.beginArray()) {
                json.skipValue();
                continue;
            }
            for (int i = 0; json.nextElement(); ++i) {
                if (i == 0)
                    instruction.from = pointIndex(json.readNumber());
                else if (i == 1)
                    instruction.to = pointIndex(json.readNumber());
                else
                    json.skipValue();
            }
        } else {
            json.skipValue();
        }
    }
    return instruction;
}

void appendNumber(QByteArray &text, double value)
{
    char buffer[32];
    // std::to_chars writes the shortest form that reads back to the same double, which fits in the
    // 32-byte buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr - buffer);
}

// The points of [from, to] as "lng,lat;..."; points without numbers are left out.
QString stepText(const std::vector<LngLat> &lngLat, qsizetype from, qsizetype to)
{
    const qsizetype count = qsizetype(lngLat.size());
    // With 5 points, the interval [1,3] gives points 1 to 3, while [3,1] or [0,5] gives the empty
    // text.
    if (from < 0 || to < from || to >= count)
        return {};
    QByteArray text;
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
    return QString::fromLatin1(text);
}

// One element of "paths"; its members may come in any order, so the steps are cut once it is read.
RoutePath readPath(JsonScanner &json)
{
    RoutePath path;
    if (!json.beginObject()) {
        json.skipValue();
        return path;
    }
    std::vector<LngLat> lngLat;
    std::vector<RawInstruction> instructions;
    QString name;
    while (json.nextMember(name)) {
        if (name == QLatin1String("points")) {
            readPoints(json, lngLat);
        } else if (name == QLatin1String("instructions")) {
            // A repeated "instructions" member replaces the earlier one, matching the
            // last-one-counts rule of readRoute.
            instructions.clear();
            if (!json.beginArray()) {
                json.skipValue();
                continue;
            }
            while (json.nextElement())
                instructions.push_back(readInstruction(json));
        } else {
            json.skipValue();
        }
    }
    // Steps are cut only after the whole object is read, because "points" may come after
    // "instructions".
    path.steps.reserve(qsizetype(instructions.size()));
    for (RawInstruction &instruction : instructions)
        path.steps.append(RouteStep{std::move(instruction.text), stepText(lngLat, instruction.from, instruction.to)});
    return path;
}

} // namespace

namespace PlaceSearchReaders {

std::optional<QList<MapPlace>> readPlaces(const QByteArray &body)
{
    // A malformed body gives a null document, which is not an array, so the answer counts as
    // unreadable.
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
    // An "error" object means the service found no result; this is checked before "address" is
    // looked at.
    if (object.contains(QLatin1String("error")))
        return std::optional<QString>();
    const QJsonValue address = object.value(QLatin1String("address"));
    if (!address.isObject())
        return std::nullopt;
    return std::optional<QString>(cityOf(address.toObject()));
}

std::optional<Route> readRoute(const QByteArray &body)
{
    // Read in place: a QJsonDocument of a long route costs more than a frame. Members repeated in an
    // object count once, the last one, as in a QJsonObject.
    JsonScanner json(body);
    if (!json.beginObject())
        return std::nullopt;
    std::optional<Route> route;
    QString name;
    while (json.nextMember(name)) {
        if (name != QLatin1String("paths")) {
            json.skipValue();
            continue;
        }
        // A later "paths" replaces an earlier one, and if the later one is not an array, the route
        // ends up none.
        route.reset();
        if (!json.beginArray()) {
            json.skipValue();
            continue;
        }
        route.emplace();
        while (json.nextElement())
            route->paths.append(readPath(json));
    }
    // A body that JsonScanner::finish rejects gives none, even when paths were already read.
    if (!json.finish())
        return std::nullopt;
    // A body without a "paths" member leaves route empty, so it is reported as unreadable rather
    // than as a route without paths.
    return route;
}

} // namespace PlaceSearchReaders
