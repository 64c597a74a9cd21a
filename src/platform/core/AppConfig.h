#pragma once

#include <QCommandLineOption>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QCommandLineParser;

// What the application is configured with at run time. Nothing here is compiled in: it comes from
// "runtime.ini" in the config folder, then the environment, then the command line.
struct RuntimeConfig
{
    QString serviceRoot;    // absolute http(s) address ending in "/"
    QString accessKey;      // the service operator's key, GUID form
    QString analyticsKey;
    QString mapKey;         // key of the place-search and routing service
    QString placeSearchUrl;
    QString routeUrl;
    QString tileUrl;        // XYZ template, "{z}/{x}/{y}"
    QString satelliteTileUrl;
    QString pushUrl;        // WebSocket address of the push endpoint
    QString probeHost;      // host the reachability probe resolves
    QString devicePassword; // the devices' command password; secret, never logged

    // Problems that keep the service from being used; empty when the configuration is usable.
    QStringList problems() const;

    static bool isGuid(const QString &text);
    // An absolute http(s) address without query or fragment; a missing final "/" is added. Empty when the
    // text is not one.
    static QString normalisedRoot(const QString &text);
};

namespace AppConfig {

// The package's "config" dictionary.
const QJsonObject &dictionary();
// An entry of that dictionary that lists texts (row keys, image names); an entry that is no list gives none.
QStringList texts(const QJsonValue &entry);

// An entry of the package's information table ("CFBundleVersion", "CFBundleIdentifier").
QString info(const QString &key);

// The command-line options that override the configuration: "--service-root URL" (or "--service-root=URL").
QList<QCommandLineOption> commandLineOptions();

// Reads runtime.ini from the config folder and applies the environment (VG_SERVICE_ROOT, VG_ACCESS_KEY,
// VG_ANALYTICS_KEY, VG_MAP_KEY, VG_PLACE_SEARCH_URL, VG_ROUTE_URL, VG_TILE_URL, VG_SATELLITE_TILE_URL,
// VG_PUSH_URL, VG_PROBE_HOST, VG_DEVICE_PASSWORD).
RuntimeConfig load();
// The same, then the options of commandLineOptions() that the parser found on the command line.
RuntimeConfig load(const QCommandLineParser &parser);

// The configuration in force for this process.
const RuntimeConfig &runtime();
void setRuntime(const RuntimeConfig &config);

} // namespace AppConfig
