/*
 * Wraps POSIX calls that create folders and files with owner-only modes whatever the umask. It
 * also makes writes and renames durable by syncing the file and then its folder. ensureDir builds
 * the folder chain that writeDurably writes into. writeDurably writes a temporary sibling file and
 * renames it over the target.
 */
#include "OwnerOnlyFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto kOwnerDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;

// Opens, fsyncs and closes a path; with O_DIRECTORY it flushes a folder's entries, such as the
// result of a rename.
bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

namespace OwnerOnlyFiles {

bool ensureDir(const QString &path)
{
    if (path.isEmpty())
        return false;
    // QDir::mkpath follows the umask (0777 under umask 000): each missing folder is made 0700 itself.
    QStringList missing;
    // Walks up to the first existing ancestor, prepending each missing folder so they are created
    // top-down; the root, which is its own parent, ends the walk.
    for (QString at = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        // EEXIST is tolerated, so a folder created concurrently does not fail the call.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(path).isDir() && QFile::setPermissions(path, kOwnerDir);
}

bool restrictFolders(const QString &path)
{
    // NoSymLinks keeps the walk from following links; setPermissions comes before ok in the
    // expression, so one failure does not skip the remaining folders.
    bool ok = QFileInfo(path).isDir() && QFile::setPermissions(path, kOwnerDir);
    QDirIterator folders(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        ok = QFile::setPermissions(folders.next(), kOwnerDir) && ok;
    return ok;
}

bool restrictFile(const QString &path)
{
    return QFile::setPermissions(path, kOwnerFile);
}

bool writeDurably(const QString &path, const QByteArray &content)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!ensureDir(folder))
        return false;
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the target in one step.
    const QString temporary = path + QStringLiteral(".tmp");
    const QByteArray name = QFile::encodeName(temporary);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    // Loops because write may store fewer bytes than asked.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0) {
            ::close(fd);
            ::unlink(name.constData());
            return false;
        }
        written += n;
    }
    // Syncing before the rename puts the content on disk before the name refers to it.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(name.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(name.constData());
        return false;
    }
    // Syncing the folder makes the rename itself persist.
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

bool renameDurably(const QString &path, const QString &target)
{
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    const bool restricted = restrictFile(target);
    // The folder is synced even when narrowing the mode failed; either failure returns false.
    return syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY) && restricted;
}

} // namespace OwnerOnlyFiles
