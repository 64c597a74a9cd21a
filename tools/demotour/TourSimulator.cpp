/*
 * Builds a self-contained service for the tour and points the app at it. The constructor moves the
 * XDG config, data and cache folders into a temporary home, keeps secrets in a file, and picks the
 * NMEA position source unless one is already set. start checks the home, starts the simulator
 * listening and confirms its push endpoint. configure then replaces the service fields of a given
 * configuration with the simulator's addresses and keys. main calls start and only then configure.
 */
#include "TourSimulator.h"

#include "DemoDevices.h"
#include "MapSearchRoutes.h"
#include "PushOperations.h"

#include <QDir>

TourSimulator::TourSimulator()
{
    // Each variable names a subfolder of the home after itself, e.g. XDG_CACHE_HOME becomes
    // <home>/XDG_CACHE_HOME.
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(m_home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
    // The demo session's secrets stay in the throwaway home, never in the desktop's keychain; the phone drives
    // the demo drive, as in every run against the simulator.
    qputenv("VG_SECRET_STORE", "file");
    // A location source set by the caller wins over the default.
    if (!qEnvironmentVariableIsSet("VG_LOCATION_SOURCE"))
        qputenv("VG_LOCATION_SOURCE", "nmea");
}

bool TourSimulator::start(QString *problem)
{
    if (!m_home.isValid()) {
        *problem = QStringLiteral("no folder for the tour's home: %1").arg(m_home.errorString());
        return false;
    }
    if (!m_simulator.listen()) {
        *problem = QStringLiteral("the simulator cannot listen on 127.0.0.1");
        return false;
    }
    // An empty push URL is the sign that the endpoint did not open.
    if (PushOperations::pushUrl(m_simulator).isEmpty()) {
        *problem = QStringLiteral("the simulator cannot open its push endpoint");
        return false;
    }
    return true;
}

// base comes by value, so every field not set below keeps what the caller loaded.
RuntimeConfig TourSimulator::configure(RuntimeConfig base)
{
    const QString root = m_simulator.root().toString();
    base.serviceRoot = root;
    base.accessKey = m_simulator.accessKey();
    base.pushUrl = PushOperations::pushUrl(m_simulator).toString();
    // The {z}/{x}/{y} placeholders stay in the string for the map to fill per tile.
    base.tileUrl = root + QStringLiteral("tiles/{z}/{x}/{y}.png");
    base.satelliteTileUrl = root + QStringLiteral("tiles/satellite/{z}/{x}/{y}.png");
    base.placeSearchUrl = root + MapSearchRoutes::kSearchPrefix;
    base.routeUrl = root + MapSearchRoutes::kRoutePrefix;
    base.mapKey = MapSearchRoutes::kDemoKey;
    base.probeHost = QStringLiteral("127.0.0.1");
    base.devicePassword = DemoDevices::builtInDevicePassword();
    return base;
}
