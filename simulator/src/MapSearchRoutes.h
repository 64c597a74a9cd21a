#pragma once

#include <QList>
#include <QString>

class ServiceSimulator;

// Loopback doubles of the map search service: a Nominatim-style search and reverse geocoding
// ("mapsearch/search", "mapsearch/reverse") over a few dozen places on the demo city's streets, and
// GraphHopper-style routing ("route") along the street grid, its steps in English or, for "locale=zh",
// Chinese. Requests are recorded and faults scripted as for every route ("mapsearch/", "route").
namespace MapSearchRoutes {

inline const QString kSearchPrefix = QStringLiteral("mapsearch/");
inline const QString kRoutePrefix = QStringLiteral("route");
inline const QString kCityName = QStringLiteral("Harbour City");
// Keys the doubles accept; any other key is refused with 401, none at all is accepted.
inline const QString kDemoKey = QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9");
// As a public instance blocks clients that do not identify themselves, the doubles answer only a User-Agent
// that names the app ("VehicleGuard/1.0"); anything else, Qt's own default included, gets 403.
inline const QByteArray kAppAgentPrefix = QByteArrayLiteral("VehicleGuard/");

struct DemoPlace
{
    QString name;
    QString street;
    double lat = 0;
    double lng = 0;
};

const QList<DemoPlace> &places();

void install(ServiceSimulator &simulator);

} // namespace MapSearchRoutes
