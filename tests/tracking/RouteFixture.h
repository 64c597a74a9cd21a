/*
 * Sets up route tests on top of the tracking fixture. It points the route and place-search
 * addresses at the simulator, and installs a location factory whose fake source, when hasFix is
 * true, reports kPhone on the next event-loop turn. The destructor removes that factory again.
 * Helpers pick out the simulator's route requests, wait for the device row and the phone's fix,
 * and count step markers.
 */
#pragma once

#include "TrackingFixture.h"

#include "Annotation.h"
#include "AppConfig.h"
#include "FakeLocationSource.h"
#include "LocationService.h"

#include <QTest>

namespace TrackingTest {

inline const QGeoCoordinate kPhone{22.5431, 114.0579};

// The tracking fixture with the route service on the simulator and the phone's fix from a fake source.
class RouteFixture : public TrackingFixture
{
public:
    explicit RouteFixture(bool hasFix = true, bool showTrack = false)
        : TrackingFixture(kFamilyCar, Host::Pushed, 0, showTrack)
    {
        // Copies the runtime settings, changes both addresses, then writes the copy back.
        RuntimeConfig runtime = AppConfig::runtime();
        runtime.routeUrl = session.sim().root().toString() + QStringLiteral("route");
        runtime.placeSearchUrl = session.sim().root().toString() + QStringLiteral("mapsearch/");
        AppConfig::setRuntime(runtime);
        LocationService::setSourceFactory([hasFix](QObject *parent) {
            auto *source = new FakeLocationSource(parent);
            if (hasFix) {
                // The zero-delay shot sets the position only after the factory has returned the
                // source.
                QTimer::singleShot(0, source, [source] {
                    source->setPosition(QGeoPositionInfo(kPhone, QDateTime::currentDateTimeUtc()));
                });
            }
            return source;
        });
    }
    ~RouteFixture() { LocationService::setSourceFactory({}); }

    QList<RecordedRequest> routeRequests() const
    {
        QList<RecordedRequest> found;
        // sim() is reached through a non-const this because this method is const.
        for (const RecordedRequest &request : const_cast<RouteFixture *>(this)->session.sim().requests()) {
            if (request.path.contains(QLatin1String("/route")))
                found.append(request);
        }
        return found;
    }

    // Launches, waits for the device's row and the phone's fix.
    void ready()
    {
        launchAndWaitForRow();
        QTRY_VERIFY(track->mapView()->locationService() && track->mapView()->locationService()->location());
    }

    int stepMarkersOnMap() const
    {
        int count = 0;
        for (const auto &annotation : track->mapView()->annotations())
            count += qobject_cast<Annotation *>(annotation.get()) != nullptr;
        return count;
    }
};

} // namespace TrackingTest
