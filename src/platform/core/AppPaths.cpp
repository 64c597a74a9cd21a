#include "AppPaths.h"

#include "OwnerOnlyFiles.h"

#include <QDir>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace {

const QString kAppFolder = QStringLiteral("vehicleguard");

QString underXdg(const char *variable, QStandardPaths::StandardLocation fallback)
{
    const QString base = qEnvironmentVariable(variable);
    const QString root = base.isEmpty() ? QStandardPaths::writableLocation(fallback) : base;
    return QDir(root).filePath(kAppFolder);
}

} // namespace

namespace AppPaths {

QString configDir() { return underXdg("XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation); }
QString dataDir() { return underXdg("XDG_DATA_HOME", QStandardPaths::GenericDataLocation); }
QString cacheDir() { return underXdg("XDG_CACHE_HOME", QStandardPaths::GenericCacheLocation); }

bool ensureDir(const QString &path)
{
    return OwnerOnlyFiles::ensureDir(path);
}

bool useCacheFolder(QNetworkDiskCache &cache, const QString &folder)
{
    // The application's cache folder first: it may stand from an older run with wider rights.
    if (!ensureDir(cacheDir()) || !ensureDir(folder))
        return false;
    // The cache makes its data and staging folders here, with the umask's rights.
    cache.setCacheDirectory(folder);
    return OwnerOnlyFiles::restrictFolders(folder);
}

} // namespace AppPaths
