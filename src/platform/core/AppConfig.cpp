/*
 * Builds the runtime configuration from runtime.ini, then the environment, then the command line,
 * each overriding the one before. It keeps one process-wide copy that setRuntime() replaces and
 * runtime() hands out. kEntries ties each ini key and variable to a field through a member
 * pointer, so load() fills every field in one loop. Two JSON resources are read lazily, once each,
 * and problems() checks the service root and the access key.
 */
#include "AppConfig.h"

#include "AppPaths.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>

namespace {

QJsonObject readJsonResource(const QString &path)
{
    QFile file(path);
    // A missing or unreadable resource gives an empty object, and so does JSON whose top level is
    // not an object.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

const QString kServiceRootOption = QStringLiteral("service-root");

// A function-local static, so the shared configuration exists on first use whatever the order of
// static initialisation.
RuntimeConfig &current()
{
    static RuntimeConfig config;
    return config;
}

struct Entry
{
    const char *iniKey;
    const char *environment;
    QString RuntimeConfig::*field;
};

const Entry kEntries[] = {
    {"service/root", "VG_SERVICE_ROOT", &RuntimeConfig::serviceRoot},
    {"service/accessKey", "VG_ACCESS_KEY", &RuntimeConfig::accessKey},
    {"analytics/key", "VG_ANALYTICS_KEY", &RuntimeConfig::analyticsKey},
    {"map/key", "VG_MAP_KEY", &RuntimeConfig::mapKey},
    {"map/placeSearchUrl", "VG_PLACE_SEARCH_URL", &RuntimeConfig::placeSearchUrl},
    {"map/routeUrl", "VG_ROUTE_URL", &RuntimeConfig::routeUrl},
    {"map/tileUrl", "VG_TILE_URL", &RuntimeConfig::tileUrl},
    {"map/satelliteTileUrl", "VG_SATELLITE_TILE_URL", &RuntimeConfig::satelliteTileUrl},
    {"push/url", "VG_PUSH_URL", &RuntimeConfig::pushUrl},
    {"network/probeHost", "VG_PROBE_HOST", &RuntimeConfig::probeHost},
    {"device/commandPassword", "VG_DEVICE_PASSWORD", &RuntimeConfig::devicePassword},
};

} // namespace

bool RuntimeConfig::isGuid(const QString &text)
{
    // Compiled once; the pattern is anchored and upper-case only, so a key with lower-case hex
    // letters or with braces fails.
    static const QRegularExpression guid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return guid.match(text).hasMatch();
}

QString RuntimeConfig::normalisedRoot(const QString &text)
{
    // In StrictMode a malformed text is reported invalid rather than corrected.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // Operation names are appended to the root as text: a query or fragment would swallow them.
    if (url.hasQuery() || url.hasFragment())
        return {};
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

QStringList RuntimeConfig::problems() const
{
    QStringList found;
    // The root checks form one chain, so at most one root problem is listed: an empty root, then a
    // query or fragment, then any other unusable address.
    const QUrl root(serviceRoot);
    if (serviceRoot.isEmpty())
        found << QStringLiteral("no service root is configured (service/root, VG_SERVICE_ROOT or --service-root)");
    else if (root.hasQuery() || root.hasFragment())
        found << QStringLiteral("the service root carries a query (\"?...\") or a fragment (\"#...\"); give the "
                                "address without them (service/root, VG_SERVICE_ROOT or --service-root)");
    else if (normalisedRoot(serviceRoot) != serviceRoot)
        found << QStringLiteral("the service root is not an absolute http(s) address (service/root, VG_SERVICE_ROOT "
                                "or --service-root)");
    // Checked on its own, so an empty key adds a second problem next to any root problem.
    if (!isGuid(accessKey))
        found << QStringLiteral("the access key (service/accessKey, VG_ACCESS_KEY) is not a GUID of upper-case digits");
    return found;
}

namespace AppConfig {

const QJsonObject &dictionary()
{
    static const QJsonObject config = readJsonResource(QStringLiteral(":/config.json"));
    return config;
}

QStringList texts(const QJsonValue &entry)
{
    QStringList result;
    // A non-array entry gives an empty array here and so an empty list; items that are not strings
    // become empty strings.
    for (const QJsonValue &value : entry.toArray())
        result.append(value.toString());
    return result;
}

QString info(const QString &key)
{
    static const QJsonObject table = readJsonResource(QStringLiteral(":/info.json"));
    // A missing key gives an empty string.
    return table.value(key).toString();
}

QList<QCommandLineOption> commandLineOptions()
{
    return {QCommandLineOption(kServiceRootOption, QStringLiteral("Address of the service (overrides runtime.ini)."),
                               QStringLiteral("URL"))};
}

RuntimeConfig load()
{
    RuntimeConfig config;
    // A missing runtime.ini simply yields no values, leaving the environment as the only source.
    const QSettings file(QDir(AppPaths::configDir()).filePath(QStringLiteral("runtime.ini")), QSettings::IniFormat);
    for (const Entry &entry : kEntries) {
        QString value = file.value(QLatin1String(entry.iniKey)).toString();
        // A variable that is set replaces whatever the ini file gave for the same field.
        if (qEnvironmentVariableIsSet(entry.environment))
            value = qEnvironmentVariable(entry.environment);
        // Both sources are trimmed, so stray spaces around a value are dropped.
        config.*entry.field = value.trimmed();
    }
    // Only a usable root is replaced by its normalised form; an unusable one stays as read so that
    // problems() can report it.
    if (const QString root = RuntimeConfig::normalisedRoot(config.serviceRoot); !root.isEmpty())
        config.serviceRoot = root;
    return config;
}

RuntimeConfig load(const QCommandLineParser &parser)
{
    RuntimeConfig config = load();
    // True for both "--service-root URL" and "--service-root=URL".
    if (parser.isSet(kServiceRootOption)) {
        const QString given = parser.value(kServiceRootOption).trimmed();
        const QString root = RuntimeConfig::normalisedRoot(given);
        // An unusable address stays as given, so problems() reports it.
        config.serviceRoot = root.isEmpty() ? given : root;
    }
    return config;
}

// Every caller shares the same object, so a reference taken earlier sees the values of a later
// setRuntime().
const RuntimeConfig &runtime()
{
    return current();
}

void setRuntime(const RuntimeConfig &config)
{
    current() = config;
}

} // namespace AppConfig
