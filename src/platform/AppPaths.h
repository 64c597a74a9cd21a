#pragma once

#include <QString>

// The application's own folders. They follow XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME,
// so a run or a test gets folders of its own by setting those variables.
namespace AppPaths {

QString configDir();   // settings, runtime configuration, secrets file
QString dataDir();     // the database and the message folder ("documents")
QString cacheDir();    // picture and tile caches

// Creates the folder (and its parents) owner-only; true when it exists afterwards.
bool ensureDir(const QString &path);

} // namespace AppPaths
