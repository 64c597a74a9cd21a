/*
 * Answers loopback search, reverse-geocoding and routing requests against a fixed list of places
 * around the demo city centre. install registers two prefix routes. Each handler checks the
 * User-Agent first, then rebuilds the query with form decoding, then checks the optional key, and
 * only then hands the query to search, reverse or route. search filters places() by words, an
 * optional city suffix and an optional bounding box; reverse answers any point within a set reach
 * of the centre; route builds one or two L-shaped grid paths with step texts in the asked
 * language. places() is built once, on first use, and shared by every later call.
 */
#include "MapSearchRoutes.h"

#include "DemoGeo.h"
#include "ServiceSimulator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

#include <cmath>

namespace MapSearchRoutes {

namespace {

// Radius in metres within which reverse geocoding names the city; a point farther from the centre
// gets the error answer.
constexpr double kReverseReachM = 40000.0;
// Each of a path's two legs is cut into this many steps of two segments each, so a path has 1 +
// 2*2*2 = 9 points and 2*2 + 1 = 5 instructions.
constexpr int kBlocksPerLeg = 2;

// Flat approximation: degree differences are scaled to metres, with the longitude scale taken at
// the mean latitude, then combined by Pythagoras.
double distanceM(double lat1, double lng1, double lat2, double lng2)
{
    const double dy = (lat2 - lat1) * DemoGeo::metresPerDegreeLat();
    const double dx = (lng2 - lng1) * DemoGeo::metresPerDegreeLng((lat1 + lat2) / 2.0);
    return std::hypot(dx, dy);
}

// For example "Harbour Coffee, Harbour Road, Harbour City".
QString displayName(const DemoPlace &place)
{
    return place.name + QStringLiteral(", ") + place.street + QStringLiteral(", ") + kCityName;
}

// place_id is 9000 plus the place's index in places(), so a place keeps its id as long as the seed
// order stays the same; coordinates go out as strings with seven decimals.
QJsonObject placeJson(const DemoPlace &place, int index)
{
    return QJsonObject{
        {QStringLiteral("place_id"), 9000 + index},
        {QStringLiteral("lat"), QString::number(place.lat, 'f', 7)},
        {QStringLiteral("lon"), QString::number(place.lng, 'f', 7)},
        {QStringLiteral("name"), place.name},
        {QStringLiteral("display_name"), displayName(place)},
        {QStringLiteral("address"), QJsonObject{{QStringLiteral("road"), place.street}, {QStringLiteral("city"), kCityName}}},
    };
}

// The query as a search service reads it: a bare "+" is a space (form encoding), "%2B" a plus.
QUrlQuery formQuery(const QString &raw)
{
    // QUrlQuery does not turn '+' into a space, so each '+' becomes %20 before parsing, while an
    // encoded %2B is untouched and decodes to '+' later; "q=Harbour+Coffee%2B" yields "Harbour
    // Coffee+".
    return QUrlQuery(QString(raw).replace(QLatin1Char('+'), QStringLiteral("%20")));
}

// A key may be left out (self-hosted services need none); a wrong one is refused as the real ones do.
bool keyAccepted(const QUrlQuery &query)
{
    // The key is compared after full decoding, so a percent-encoded key still matches.
    return !query.hasQueryItem(QStringLiteral("key")) || query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded) == kDemoKey;
}

SimAnswer search(const QUrlQuery &query)
{
    // Text after the last comma is taken as a city: "coffee, harbour city" searches "coffee",
    // while "coffee, Paris" returns an empty array at once.
    QString words = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
    const qsizetype comma = words.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QString city = words.mid(comma + 1).trimmed();
        words = words.left(comma).trimmed();
        if (city.compare(kCityName, Qt::CaseInsensitive) != 0)
            return SimAnswer::json(200, QJsonArray());
    }
    // The viewbox counts only with bounded=1 and exactly four comma-separated values; min/max
    // normalise the corners, so "114.2,22.3,114.1,22.2" gives left 114.1 and right 114.2. A value
    // that does not parse reads as 0.
    std::optional<QRectF> box;   // x longitude, y latitude
    const QStringList viewbox = query.queryItemValue(QStringLiteral("viewbox")).split(QLatin1Char(','));
    if (query.queryItemValue(QStringLiteral("bounded")) == QLatin1String("1") && viewbox.size() == 4) {
        const double left = viewbox.at(0).toDouble(), top = viewbox.at(1).toDouble();
        const double right = viewbox.at(2).toDouble(), bottom = viewbox.at(3).toDouble();
        box = QRectF(QPointF(std::min(left, right), std::min(top, bottom)), QPointF(std::max(left, right), std::max(top, bottom)));
    }
    // Without a limit item at most ten results are given; a limit that does not parse reads as 0,
    // and then the loop adds nothing.
    const int limit = query.hasQueryItem(QStringLiteral("limit")) ? query.queryItemValue(QStringLiteral("limit")).toInt() : 10;
    QJsonArray found;
    const QList<DemoPlace> &all = places();
    // Places are scanned in list order and the scan stops at limit matches, so earlier places win
    // when more match.
    for (qsizetype i = 0; i < all.size() && found.size() < limit; ++i) {
        const DemoPlace &place = all.at(i);
        // The city is in every address: only the name and the street are searched.
        if (words.isEmpty()
            || !(place.name.contains(words, Qt::CaseInsensitive) || place.street.contains(words, Qt::CaseInsensitive)))
            continue;
        // The point is built longitude first to match the box, whose x axis is longitude and y
        // axis latitude.
        if (box && !box->contains(QPointF(place.lng, place.lat)))
            continue;
        // The index is the position in places(), not in the result, so place_id identifies the
        // place itself.
        found.append(placeJson(place, int(i)));
    }
    return SimAnswer::json(200, found);
}

SimAnswer reverse(const QUrlQuery &query)
{
    // A missing or unparsable lat or lon reads as 0.
    const double lat = query.queryItemValue(QStringLiteral("lat")).toDouble();
    const double lng = query.queryItemValue(QStringLiteral("lon")).toDouble();
    // Outside the reach the status is still 200; the body carries an error field instead of an
    // address.
    if (distanceM(lat, lng, DemoGeo::kCityLat, DemoGeo::kCityLng) > kReverseReachM)
        return SimAnswer::json(200, QJsonObject{{QStringLiteral("error"), QStringLiteral("Unable to geocode")}});
    // Within reach the answer echoes the asked point, not any place's position, and names only the
    // city.
    return SimAnswer::json(200, QJsonObject{
                                    {QStringLiteral("lat"), QString::number(lat, 'f', 7)},
                                    {QStringLiteral("lon"), QString::number(lng, 'f', 7)},
                                    {QStringLiteral("display_name"), kCityName},
                                    {QStringLiteral("address"), QJsonObject{{QStringLiteral("city"), kCityName},
                                                                            {QStringLiteral("country"), QStringLiteral("Demo Land")}}},
                                });
}

bool identifiesTheApp(const RecordedRequest &request)
{
    // A prefix match, so any version after the app name passes.
    return request.header("User-Agent").startsWith(kAppAgentPrefix);
}

SimAnswer unidentified()
{
    return SimAnswer::text(403, "text/plain; charset=utf-8", "Access blocked: identify your application in the User-Agent");
}

// The texts of a route's steps in the language asked for; street names stay as they are.
struct StepTexts
{
    // Used for the first step of the first leg.
    QString head;       // %1: the street
    // Used for the first step of the second leg.
    QString turn;
    // Used for the later steps of each leg.
    QString carryOn;
    // Text of the final zero-length step; it takes no street.
    QString arrive;
};

// Any locale starting with "zh" ("zh", "zh-CN", "zh_TW") selects Chinese; anything else, empty
// included, gives English. Both sets are function-local statics, so the returned reference stays
// valid.
const StepTexts &stepTexts(const QString &locale)
{
    static const StepTexts english{QStringLiteral("Head along %1"), QStringLiteral("Turn onto %1"),
                                   QStringLiteral("Continue on %1"), QStringLiteral("Arrive at destination")};
    static const StepTexts chinese{QStringLiteral("沿%1出发"), QStringLiteral("转入%1"), QStringLiteral("继续沿%1前行"),
                                   QStringLiteral("到达目的地")};
    return locale.startsWith(QLatin1String("zh")) ? chinese : english;
}

// One path along the grid: along the first axis, then the other, each leg in kBlocksPerLeg steps, then
// the arrival.
QJsonObject gridPath(double fromLat, double fromLng, double toLat, double toLng, bool latitudeFirst, bool walking,
                     const StepTexts &texts)
{
    QJsonArray coordinates;
    QJsonArray instructions;
    auto addPoint = [&coordinates](double lat, double lng) {
        // Points are [longitude, latitude] pairs, the GeoJSON order.
        coordinates.append(QJsonArray{DemoGeo::rounded(lng), DemoGeo::rounded(lat)});
    };
    double lat = fromLat, lng = fromLng;
    addPoint(lat, lng);
    // The latitude leg is always on Harbour Road and the longitude leg always on Market Street,
    // whichever leg comes first.
    static const QStringList streets{QStringLiteral("Harbour Road"), QStringLiteral("Market Street")};
    for (int leg = 0; leg < 2; ++leg) {
        // True for the first leg when latitudeFirst is set, for the second otherwise, so each axis
        // is travelled exactly once.
        const bool alongLatitude = (leg == 0) == latitudeFirst;
        const double target = alongLatitude ? toLat : toLng;
        // Read after the first leg has moved the other coordinate, so the second leg starts at the
        // corner.
        const double start = alongLatitude ? lat : lng;
        const QString street = streets.at(latitudeFirst ? leg : 1 - leg);
        for (int block = 1; block <= kBlocksPerLeg; ++block) {
            // The step begins at the last point already added, so the intervals of consecutive
            // steps share their end points.
            const int first = int(coordinates.size()) - 1;
            // Each block has a middle point, so a step's line has a few points.
            for (int part = 1; part <= 2; ++part) {
                // The fraction of the leg reached runs 1/4, 2/4, 3/4, 4/4, so the leg ends exactly
                // on the target; from 22.30 to 22.34 the points are 22.31, 22.32, 22.33, 22.34.
                const double value = start + (target - start) * ((block - 1) * 2 + part) / (kBlocksPerLeg * 2.0);
                (alongLatitude ? lat : lng) = value;
                addPoint(lat, lng);
            }
            // Latitude first in English gives: Head along Harbour Road, Continue on Harbour Road,
            // Turn onto Market Street, Continue on Market Street, then the arrival.
            const QString text = (block == 1 ? (leg == 0 ? texts.head : texts.turn) : texts.carryOn).arg(street);
            instructions.append(QJsonObject{{QStringLiteral("text"), text},
                                            {QStringLiteral("interval"), QJsonArray{first, int(coordinates.size()) - 1}}});
        }
    }
    // The arrival step covers only the last point, as the zero-length interval [last, last].
    const int last = int(coordinates.size()) - 1;
    instructions.append(QJsonObject{{QStringLiteral("text"), texts.arrive},
                                    {QStringLiteral("interval"), QJsonArray{last, last}}});
    // The latitude leg is measured at the start longitude and the longitude leg at the target
    // latitude, whichever order the path takes, so both alternatives report the same distance and
    // time.
    const double distance = distanceM(fromLat, fromLng, toLat, fromLng) + distanceM(toLat, fromLng, toLat, toLng);
    // Time is in milliseconds at 1.4 m/s on foot or 11 m/s by car: 1000 m on foot gives round(1000
    // / 1.4 * 1000) = 714286. points_encoded false marks the points as a plain LineString.
    return QJsonObject{
        {QStringLiteral("distance"), std::round(distance)},
        {QStringLiteral("time"), std::round(distance / (walking ? 1.4 : 11.0) * 1000.0)},
        {QStringLiteral("points_encoded"), false},
        {QStringLiteral("points"), QJsonObject{{QStringLiteral("type"), QStringLiteral("LineString")},
                                               {QStringLiteral("coordinates"), coordinates}}},
        {QStringLiteral("instructions"), instructions},
    };
}

SimAnswer route(const QUrlQuery &query)
{
    // Exactly two point items are accepted, start then destination, each "lat,lng".
    const QStringList points = query.allQueryItemValues(QStringLiteral("point"));
    if (points.size() != 2)
        return SimAnswer::json(400, QJsonObject{{QStringLiteral("message"), QStringLiteral("Specify at least 2 points")}});
    const QStringList from = points.at(0).split(QLatin1Char(','));
    const QStringList to = points.at(1).split(QLatin1Char(','));
    // A point without exactly one comma is refused.
    if (from.size() != 2 || to.size() != 2)
        return SimAnswer::json(400, QJsonObject{{QStringLiteral("message"), QStringLiteral("Cannot parse point")}});
    const QString profile = query.queryItemValue(QStringLiteral("profile"));
    // The profile is required: a missing one reads as empty and is refused like an unknown one.
    if (profile != QLatin1String("car") && profile != QLatin1String("foot"))
        return SimAnswer::json(400, QJsonObject{{QStringLiteral("message"), QStringLiteral("Unknown profile")}});
    const bool walking = profile == QLatin1String("foot");
    const double fromLat = from.at(0).toDouble(), fromLng = from.at(1).toDouble();
    const double toLat = to.at(0).toDouble(), toLng = to.at(1).toDouble();
    const StepTexts &texts = stepTexts(query.queryItemValue(QStringLiteral("locale")));
    // The first path always goes along latitude first.
    QJsonArray paths{gridPath(fromLat, fromLng, toLat, toLng, true, walking, texts)};
    // Driving also offers the other corner of the grid.
    if (!walking && query.queryItemValue(QStringLiteral("algorithm")) == QLatin1String("alternative_route"))
        paths.append(gridPath(fromLat, fromLng, toLat, toLng, false, walking, texts));
    return SimAnswer::json(200, QJsonObject{{QStringLiteral("paths"), paths}});
}

} // namespace

// The list is built once, by a lambda initialising a function-local static. Each seed is an offset
// in degrees from the city centre, and the seed order fixes place_id (9000 + index), so inserting
// a seed renumbers every place after it.
const QList<DemoPlace> &places()
{
    using DemoGeo::kCityLat;
    using DemoGeo::kCityLng;
    static const QList<DemoPlace> list = [] {
        struct Seed
        {
            const char *name;
            const char *street;
            double dLat;
            double dLng;
        };
        // Three cafés lie within 2 km of the centre; a fourth is inside a 2 km box but outside the circle.
        static constexpr Seed seeds[] = {
            {"Harbour Coffee", "Harbour Road", 0.0030, 0.0020},
            {"Bayside Coffee House", "Bay Avenue", -0.0040, 0.0060},
            {"Old Town Coffee", "Market Street", 0.0080, -0.0050},
            {"Corner Coffee", "Hill Street", 0.0150, 0.0150},
            {"Central Petrol Station", "Harbour Road", 0.0020, -0.0060},
            {"Eastgate Petrol Station", "Station Road", -0.0100, 0.0120},
            {"Harbour Hotel", "Harbour Road", 0.0010, 0.0040},
            {"Parkview Hotel", "Park Lane", -0.0060, -0.0030},
            {"Grand Plaza Hotel", "Market Street", 0.0120, 0.0010},
            {"Noodle Corner Restaurant", "Market Street", 0.0050, -0.0010},
            {"Seafood Garden Restaurant", "Bay Avenue", -0.0030, 0.0090},
            {"Hill Street Restaurant", "Hill Street", 0.0090, 0.0080},
            {"City Hospital", "Park Lane", -0.0080, -0.0070},
            {"Harbour Clinic", "Harbour Road", 0.0040, 0.0050},
            {"Central Station", "Station Road", -0.0020, 0.0010},
            {"North Station", "Station Road", 0.0180, -0.0020},
            {"Market Square Parking", "Market Street", 0.0060, -0.0040},
            {"Bay Avenue Parking", "Bay Avenue", -0.0050, 0.0070},
            {"Park Lane Supermarket", "Park Lane", -0.0070, -0.0010},
            {"Harbour Supermarket", "Harbour Road", 0.0025, 0.0035},
            {"City Library", "Market Street", 0.0070, 0.0000},
            {"Harbour Museum", "Harbour Road", 0.0000, 0.0080},
            {"Central Park", "Park Lane", -0.0090, 0.0020},
            {"Bay Avenue Bank", "Bay Avenue", -0.0010, 0.0050},
            {"Market Street Bank", "Market Street", 0.0065, -0.0025},
            {"Hill Street Pharmacy", "Hill Street", 0.0100, 0.0060},
            {"Station Road Pharmacy", "Station Road", -0.0030, 0.0000},
            {"Harbour Car Wash", "Harbour Road", 0.0035, -0.0070},
            {"Eastgate Car Repair", "Station Road", -0.0110, 0.0100},
            {"Westside Cinema", "Hill Street", 0.0045, -0.0090},
            {"Harbour Ferry Pier", "Harbour Road", -0.0015, 0.0110},
            {"City Stadium", "Park Lane", -0.0120, -0.0060},
        };
        QList<DemoPlace> made;
        for (const Seed &seed : seeds) {
            // fromLatin1 suffices because every seed string is plain ASCII.
            made.append({QString::fromLatin1(seed.name), QString::fromLatin1(seed.street),
                         DemoGeo::rounded(kCityLat + seed.dLat), DemoGeo::rounded(kCityLng + seed.dLng)});
        }
        return made;
    }();
    return list;
}

void install(ServiceSimulator &simulator)
{
    // Both handlers check in the same order, User-Agent (403) before key (401), so a wrong agent
    // with a wrong key gets 403; the search error body uses "error", the routing one "message".
    simulator.addRoute(kSearchPrefix, [](const RecordedRequest &request) {
        if (!identifiesTheApp(request))
            return unidentified();
        const QUrlQuery query = formQuery(request.query);
        if (!keyAccepted(query))
            return SimAnswer::json(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid key")}});
        // Once the prefix has matched, the path suffix picks the operation; any other path under
        // the prefix gets 404.
        if (request.path.endsWith(QLatin1String("/search")))
            return search(query);
        if (request.path.endsWith(QLatin1String("/reverse")))
            return reverse(query);
        return SimAnswer::text(404, "text/plain; charset=utf-8", "not found");
    });
    simulator.addRoute(kRoutePrefix, [](const RecordedRequest &request) {
        if (!identifiesTheApp(request))
            return unidentified();
        const QUrlQuery query = formQuery(request.query);
        if (!keyAccepted(query))
            return SimAnswer::json(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("invalid key")}});
        return route(query);
    });
}

} // namespace MapSearchRoutes
