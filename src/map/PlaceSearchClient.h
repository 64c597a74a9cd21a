#pragma once

#include "PlaceRecords.h"

#include <QHash>
#include <QObject>
#include <QUrlQuery>

#include <optional>

// The map search service of one screen: places around a point, places by keywords (in a city), the city
// of a point, and driving or walking routes. It speaks two open, self-hostable APIs: a Nominatim-style
// search ("search", "reverse" below placeSearchUrl) and GraphHopper-style routing (routeUrl). Addresses and
// key come from the runtime configuration; the key goes out as the "key" parameter when one is set and never
// reaches a log.
//
// Every request names the app in its User-Agent ("VehicleGuard/1.0"), as public instances require, and asks
// for the language the interface shows (search: "accept-language", routing: "locale").
//
// Answers arrive on the main thread with the request they answer; of each kind only the newest request's
// answer is handed over. A failure (transport, deadline, status, unreadable answer) is only logged and
// reported by requestFailed, which screens need not watch.
class PlaceSearchClient : public QObject
{
    Q_OBJECT
public:
    using Kind = PlaceSearchRequest::Kind;

    static constexpr int kDeadlineMs = 15000;
    static constexpr int kPlaceLimit = 40;   // a public search instance refuses more

    // "<app name>/<version>" from the package's information table.
    static QByteArray userAgent();
    // The interface's language as both services name it: "en", "zh".
    static QString language();

    explicit PlaceSearchClient(QObject *parent = nullptr);

    // Places matching keywords within radius metres of location.
    PlaceSearchRequest searchAround(const QGeoCoordinate &location, const QString &keywords, int radius);
    // Places matching keywords, in city when one is given.
    PlaceSearchRequest searchKeywords(const QString &keywords, const QString &city = {});
    PlaceSearchRequest reGeocode(const QGeoCoordinate &location, int radius);
    PlaceSearchRequest searchRoute(PlaceSearchRequest::RouteKind kind, const QGeoCoordinate &origin,
                                   const QGeoCoordinate &destination, const QString &city = {});

    // A request of that kind is on its way.
    bool isInFlight(Kind kind) const { return m_inFlight.value(int(kind)) > 0; }

    // The addresses as sent, for a request (tests read the query the adapter builds).
    QUrl urlFor(const PlaceSearchRequest &request) const;

Q_SIGNALS:
    void placesAnswered(const PlaceSearchRequest &request, const QList<MapPlace> &places);
    // city is none when the service found no result; empty when the result names no city.
    void reGeocodeAnswered(const PlaceSearchRequest &request, const std::optional<QString> &city);
    void routeAnswered(const PlaceSearchRequest &request, const Route &route);
    void requestFailed(const PlaceSearchRequest &request);

private:
    PlaceSearchRequest prepare(PlaceSearchRequest request);
    void send(const PlaceSearchRequest &request);
    void deliver(const PlaceSearchRequest &request, const QByteArray &body);
    void addKey(QUrlQuery &query) const;

    quint64 m_serial = 0;
    QHash<int, int> m_inFlight;
    QHash<int, quint64> m_newest;   // serial of the newest request of each kind
};
