/*
 * Turns place, reverse-geocode and route requests into query URLs for the configured search and
 * route services and sends each one with ServiceRequest. For each kind it keeps the newest serial,
 * so an answer is used only if no later request of the same kind was made. Answers pass through
 * PlaceSearchReaders and come back as a signal, together with the request they answer. A request
 * that cannot be sent because no service address is set only logs a warning and raises no signal.
 */
#include "PlaceSearchClient.h"

#include "AppConfig.h"
#include "MapLogging.h"
#include "PlaceSearchReaders.h"
#include "ServiceRequest.h"
#include "Texts.h"

#include <QUrl>
#include <QtMath>

#include <algorithm>

#include <cmath>

namespace {

// Metres in one degree of latitude. A degree of longitude is shorter by the cosine of the
// latitude.
constexpr double kMetresPerDegree = 111320.0;

QString kindName(PlaceSearchRequest::Kind kind)
{
    switch (kind) {
    case PlaceSearchRequest::Kind::Around:
        return QStringLiteral("place-around");
    case PlaceSearchRequest::Kind::Keyword:
        return QStringLiteral("place-keyword");
    case PlaceSearchRequest::Kind::ReGeocode:
        return QStringLiteral("place-reverse");
    case PlaceSearchRequest::Kind::Route:
        return QStringLiteral("place-route");
    }
    // Only reached when the kind is outside the enum, and then the log name is empty.
    return {};
}

// User text as a query value. QUrlQuery leaves "+" (and other sub-delimiters) as typed, and a search service
// reads a bare "+" as a space: every byte outside the unreserved set goes out percent-encoded. QUrlQuery keeps
// an escape it is given, so the value arrives as typed ("%" included).
QString userValue(const QString &text)
{
    // toPercentEncoding encodes the UTF-8 bytes and leaves only letters, digits and "-._~" bare.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString number(double value)
{
    // Fixed notation never switches to an exponent. Seven decimals of a degree is about a
    // centimetre (111320 × 1e-7 ≈ 0.011 m).
    return QString::number(value, 'f', 7);
}

// base + name, with exactly one "/" between them.
QUrl below(const QString &base, const QString &name)
{
    QString text = base;
    // The base "a/b" and the base "a/b/" both become "a/b/search".
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return QUrl(text + name);
}

} // namespace

PlaceSearchClient::PlaceSearchClient(QObject *parent)
    : QObject(parent)
{
}

PlaceSearchRequest PlaceSearchClient::prepare(PlaceSearchRequest request)
{
    // Serials start at 1 and rise for each client. The default 0 therefore never matches a request
    // that was sent.
    request.serial = ++m_serial;
    send(request);
    return request;
}

PlaceSearchRequest PlaceSearchClient::searchAround(const QGeoCoordinate &location, const QString &keywords, int radius)
{
    PlaceSearchRequest request;
    request.kind = Kind::Around;
    request.location = location;
    request.keywords = keywords;
    request.radius = radius;
    return prepare(request);
}

PlaceSearchRequest PlaceSearchClient::searchKeywords(const QString &keywords, const QString &city)
{
    PlaceSearchRequest request;
    request.kind = Kind::Keyword;
    request.keywords = keywords;
    request.city = city;
    return prepare(request);
}

PlaceSearchRequest PlaceSearchClient::reGeocode(const QGeoCoordinate &location, int radius)
{
    PlaceSearchRequest request;
    request.kind = Kind::ReGeocode;
    request.location = location;
    request.radius = radius;
    return prepare(request);
}

PlaceSearchRequest PlaceSearchClient::searchRoute(PlaceSearchRequest::RouteKind kind, const QGeoCoordinate &origin,
                                                  const QGeoCoordinate &destination, const QString &city)
{
    PlaceSearchRequest request;
    request.kind = Kind::Route;
    request.routeKind = kind;
    request.origin = origin;
    request.destination = destination;
    request.city = city;
    return prepare(request);
}

QByteArray PlaceSearchClient::userAgent()
{
    // The User-Agent has the form "display name/short version", taken from the app's info values
    // and sent as UTF-8.
    return (AppConfig::info(QStringLiteral("CFBundleDisplayName")) + QLatin1Char('/')
            + AppConfig::info(QStringLiteral("CFBundleShortVersionString")))
        .toUtf8();
}

QString PlaceSearchClient::language()
{
    // The string tables are named "en" and "zh_CN"; the services take the language alone.
    return Texts::language().section(QLatin1Char('_'), 0, 0);
}

void PlaceSearchClient::addKey(QUrlQuery &query) const
{
    const QString key = AppConfig::runtime().mapKey;
    // When the key is empty, no key item is sent at all.
    if (!key.isEmpty())
        query.addQueryItem(QStringLiteral("key"), userValue(key));
}

QUrl PlaceSearchClient::urlFor(const PlaceSearchRequest &request) const
{
    const RuntimeConfig &config = AppConfig::runtime();
    QUrl url;
    QUrlQuery query;
    switch (request.kind) {
    case Kind::Around: {
        url = below(config.placeSearchUrl, QStringLiteral("search"));
        // The API searches a box; the answer is cut to the circle afterwards.
        const double dLat = request.radius / kMetresPerDegree;
        // Example: a radius of 1000 m at latitude 60° gives dLat ≈ 0.00898 and, with cos = 0.5,
        // dLng ≈ 0.01797. The floor of 0.01 keeps dLng finite near the poles.
        const double cosLat = std::max(0.01, std::cos(qDegreesToRadians(request.location.latitude())));
        const double dLng = request.radius / (kMetresPerDegree * cosLat);
        const double lat = request.location.latitude();
        const double lng = request.location.longitude();
        query.addQueryItem(QStringLiteral("q"), userValue(request.keywords));
        // The box is given as west, north, east, south. "bounded" asks for results inside the box
        // only, and deliver then trims those results to the circle.
        query.addQueryItem(QStringLiteral("viewbox"), number(lng - dLng) + QLatin1Char(',') + number(lat + dLat)
                                                          + QLatin1Char(',') + number(lng + dLng) + QLatin1Char(',')
                                                          + number(lat - dLat));
        query.addQueryItem(QStringLiteral("bounded"), QStringLiteral("1"));
        break;
    }
    case Kind::Keyword:
        url = below(config.placeSearchUrl, QStringLiteral("search"));
        // A free-form query names the city after a comma, as a person would write it.
        query.addQueryItem(QStringLiteral("q"), userValue(request.city.isEmpty()
                                                              ? request.keywords
                                                              : request.keywords + QStringLiteral(", ") + request.city));
        break;
    case Kind::ReGeocode:
        url = below(config.placeSearchUrl, QStringLiteral("reverse"));
        query.addQueryItem(QStringLiteral("lat"), number(request.location.latitude()));
        query.addQueryItem(QStringLiteral("lon"), number(request.location.longitude()));
        query.addQueryItem(QStringLiteral("zoom"), QStringLiteral("10"));   // city level
        break;
    case Kind::Route:
        // The route address is used exactly as configured, not joined with below().
        url = QUrl(config.routeUrl);
        // Both points are written latitude first. QUrlQuery keeps the repeated "point" items in
        // order, origin before destination.
        query.addQueryItem(QStringLiteral("point"), number(request.origin.latitude()) + QLatin1Char(',')
                                                        + number(request.origin.longitude()));
        query.addQueryItem(QStringLiteral("point"), number(request.destination.latitude()) + QLatin1Char(',')
                                                        + number(request.destination.longitude()));
        query.addQueryItem(QStringLiteral("profile"), request.routeKind == PlaceSearchRequest::RouteKind::Walking
                                                          ? QStringLiteral("foot")
                                                          : QStringLiteral("car"));
        query.addQueryItem(QStringLiteral("points_encoded"), QStringLiteral("false"));
        query.addQueryItem(QStringLiteral("instructions"), QStringLiteral("true"));
        // Asks for alternative routes, which fill the several paths of a Route.
        query.addQueryItem(QStringLiteral("algorithm"), QStringLiteral("alternative_route"));
        query.addQueryItem(QStringLiteral("locale"), language());
        break;
    }
    // These items go only to the search service. A reverse lookup gets no limit.
    if (request.kind != Kind::Route) {
        query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
        query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
        query.addQueryItem(QStringLiteral("accept-language"), language());
        if (request.kind != Kind::ReGeocode)
            query.addQueryItem(QStringLiteral("limit"), QString::number(kPlaceLimit));
    }
    addKey(query);
    url.setQuery(query);
    return url;
}

void PlaceSearchClient::send(const PlaceSearchRequest &request)
{
    const QUrl url = urlFor(request);
    // A missing or relative address lacks a scheme and stops here, before the counters are
    // touched.
    if (!url.isValid() || url.scheme().isEmpty()) {
        qCWarning(lcMap) << "map search not configured for" << kindName(request.kind);
        return;
    }
    ++m_inFlight[int(request.kind)];
    // A later request of the same kind overwrites this serial. An earlier call answered after it
    // is then dropped in the callback, with no signal.
    m_newest[int(request.kind)] = request.serial;
    ServiceRequest::address(url.toString(QUrl::FullyEncoded))
        .get()
        .header("User-Agent", userAgent())
        .session(ServiceRequest::Session::None)
        .deadline(kDeadlineMs)
        .keepsStale()
        .fetch(this, [this, request](const ServiceCall &call) {
            // The count goes down before the staleness check, so every finished call is counted
            // off, even one that was superseded.
            --m_inFlight[int(request.kind)];
            if (m_newest.value(int(request.kind)) != request.serial)
                return;
            if (call.failure != ServiceCall::Failure::None) {
                // The call's error text may quote the address, and with it the key: never logged.
                qCWarning(lcMap) << kindName(request.kind) << "failed, status" << call.status << "kind"
                                 << int(call.failure);
                Q_EMIT requestFailed(request);
                return;
            }
            deliver(request, call.responseBytes);
        });
}

void PlaceSearchClient::deliver(const PlaceSearchRequest &request, const QByteArray &body)
{
    switch (request.kind) {
    case Kind::Around:
    case Kind::Keyword: {
        std::optional<QList<MapPlace>> places = PlaceSearchReaders::readPlaces(body);
        // Unreadable answers fall through to requestFailed below. An empty list still counts as an
        // answer.
        if (!places)
            break;
        if (request.kind == Kind::Around) {
            // distanceTo measures in metres. With a radius of 1000, a place near a corner of the
            // box, about 1414 m away, is removed.
            places->removeIf([&request](const MapPlace &place) {
                return place.location.distanceTo(request.location) > request.radius;
            });
        }
        qCDebug(lcMap) << "places" << places->size();
        Q_EMIT placesAnswered(request, *places);
        return;
    }
    case Kind::ReGeocode:
        // The outer optional being empty means the answer was unreadable. The inner one being
        // empty means a readable answer without a city, which is still sent on.
        if (const std::optional<std::optional<QString>> city = PlaceSearchReaders::readCity(body)) {
            Q_EMIT reGeocodeAnswered(request, *city);
            return;
        }
        break;
    case Kind::Route:
        if (std::optional<Route> route = PlaceSearchReaders::readRoute(body)) {
            // The route takes its end points from the request, not from the service's answer.
            route->origin = request.origin;
            route->destination = request.destination;
            qCDebug(lcMap) << "route paths" << route->paths.size();
            Q_EMIT routeAnswered(request, *route);
            return;
        }
        break;
    }
    // Reached only through the breaks above, when a reader could not read the body.
    qCWarning(lcMap) << kindName(request.kind) << "answer unreadable";
    Q_EMIT requestFailed(request);
}
