#pragma once

#include <QByteArray>
#include <QString>

// Files that only the owner may read: settings, secrets, the database.
namespace OwnerOnlyFiles {

// Creates the folder with mode 0700 (an existing one is narrowed to 0700).
bool ensureDir(const QString &path);

// Narrows an existing file to mode 0600.
bool restrictFile(const QString &path);

// Writes the whole file atomically and durably (fsync before the rename), mode 0600.
bool writeDurably(const QString &path, const QByteArray &content);

// Renames the file within its folder (replacing target), narrows it to mode 0600 and makes the rename durable.
bool renameDurably(const QString &path, const QString &target);

} // namespace OwnerOnlyFiles
