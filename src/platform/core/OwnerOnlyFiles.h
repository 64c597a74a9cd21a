#pragma once

#include <QByteArray>
#include <QString>

// Files that only the owner may read: settings, secrets, the database.
namespace OwnerOnlyFiles {

// Creates the folder and any missing parent with mode 0700, whatever the umask (an existing folder is
// narrowed to 0700).
bool ensureDir(const QString &path);

// Narrows the folder and every folder beneath it to mode 0700.
bool restrictFolders(const QString &path);

// Narrows an existing file to mode 0600.
bool restrictFile(const QString &path);

// Writes the whole file atomically and durably (fsync before the rename), mode 0600.
bool writeDurably(const QString &path, const QByteArray &content);

// Renames the file within its folder (replacing target), narrows it to mode 0600 and makes the rename durable.
bool renameDurably(const QString &path, const QString &target);

} // namespace OwnerOnlyFiles
