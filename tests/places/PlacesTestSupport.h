#pragma once

#include "DeviceScreensSession.h"

#include "AppConfig.h"
#include "FakeLocationSource.h"
#include "LocationService.h"
#include "MapSearchRoutes.h"
#include "ScreenProbes.h"

#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace PlacesTest {

inline const QGeoCoordinate kCityCentre{22.5431, 114.0579};

// The demo session with the map search pointed at the simulator's doubles and the demo key; every
// location service made meanwhile gets a fake source, placed at the city centre unless told otherwise.
class MapSearchSession
{
public:
    explicit MapSearchSession(std::optional<QGeoCoordinate> phone = kCityCentre)
        : m_phone(phone)
    {
        RuntimeConfig runtime = AppConfig::runtime();
        runtime.placeSearchUrl = session.sim().root().toString() + QStringLiteral("mapsearch/");
        runtime.routeUrl = session.sim().root().toString() + QStringLiteral("route");
        runtime.mapKey = MapSearchRoutes::kDemoKey;
        AppConfig::setRuntime(runtime);
        LocationService::setSourceFactory([this](QObject *parent) {
            auto *source = new FakeLocationSource(parent);
            // The first fix comes once the screen has started the updates, as a real source's would.
            if (m_phone) {
                const QGeoCoordinate phone = *m_phone;
                QTimer::singleShot(0, source, [source, phone] {
                    source->setPosition(QGeoPositionInfo(phone, QDateTime::currentDateTimeUtc()));
                });
            }
            sources.append(source);
            return source;
        });
    }

    ~MapSearchSession() { LocationService::setSourceFactory({}); }

    // The map search requests the simulator saw for a path start ("mapsearch/search", "route").
    QList<RecordedRequest> mapRequests(const QString &pathStart) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : m_sessionSim()->requests()) {
            QStringView path(request.path);
            while (path.startsWith(QLatin1Char('/')))
                path = path.mid(1);
            if (path.startsWith(pathStart))
                found.append(request);
        }
        return found;
    }

    DeviceScreensSession session;
    QList<QPointer<FakeLocationSource>> sources;

private:
    const ServiceSimulator *m_sessionSim() const { return &const_cast<DeviceScreensSession &>(session).sim(); }
    std::optional<QGeoCoordinate> m_phone;
};

using ScreenProbes::closeAlerts;
using ScreenProbes::notices;
using ScreenProbes::openAlerts;

} // namespace PlacesTest
