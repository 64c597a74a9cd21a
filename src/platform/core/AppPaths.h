#pragma once

#include <QString>

class QNetworkDiskCache;

// The application's own folders. They follow XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME,
// so a run or a test gets folders of its own by setting those variables.
namespace AppPaths {

QString configDir();   // settings, runtime configuration, secrets file
QString dataDir();     // the database and the message folder ("documents")
QString cacheDir();    // picture and tile caches

// Creates the folder (and its parents) owner-only; true when it exists afterwards.
bool ensureDir(const QString &path);

// Points the cache at folder (under cacheDir()) with every folder of it owner-only, the ones the cache
// lays out itself included. False when they cannot be made owner-only: then the cache is not to be used.
bool useCacheFolder(QNetworkDiskCache &cache, const QString &folder);

} // namespace AppPaths
