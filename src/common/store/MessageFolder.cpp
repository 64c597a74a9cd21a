/*
 * Keeps message files in one folder. Every public operation first checks the name as a single
 * entry. Reads go through existingFile, so a name whose link resolves outside the folder is
 * refused. Writes go through a temporary file renamed into place. Clearing walks the entries with
 * removeEntry, which deletes links without entering them. Messages go to the vg.files category,
 * which by default shows only warnings and above, so the info lines stay hidden.
 */
#include "MessageFolder.h"

#include "AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFiles, "vg.files", QtWarningMsg)

namespace {

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The added slash keeps "/a/msg" from accepting "/a/msg2/x". An empty canonical folder, as for a
// missing folder, accepts nothing.
bool insideFolder(const QString &canonicalFile, const QString &canonicalFolder)
{
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}

// Removes the entry itself: a link or file is unlinked, a real folder is emptied first.
bool removeEntry(const QFileInfo &entry, QString *error)
{
    // isDir follows links, so the isSymLink test keeps a link to a folder from being emptied; such
    // a link goes to unlink instead.
    if (entry.isDir() && !entry.isSymLink()) {
        QDir folder(entry.filePath());
        const QFileInfoList children = folder.entryInfoList(kEveryEntry, QDir::NoSort);
        for (const QFileInfo &child : children) {
            if (!removeEntry(child, error))
                return false;
        }
        if (QDir().rmdir(entry.filePath()))
            return true;
    } else if (::unlink(QFile::encodeName(entry.filePath()).constData()) == 0) {
        return true;
    }
    *error = QStringLiteral("%1: %2").arg(entry.filePath(), qt_error_string(errno));
    return false;
}

bool syncFile(int fd)
{
    return ::fsync(fd) == 0;
}

} // namespace

MessageFolder::MessageFolder(const QString &path)
    : m_path(path)
{
}

bool MessageFolder::create() const
{
    // An existing folder still goes through ensureDir, so ensureDir's result, not this check,
    // decides the answer.
    if (QFileInfo(m_path).isDir()) {
        qCInfo(lcFiles).noquote() << QStringLiteral("文件已存在:%1").arg(m_path);
        return AppPaths::ensureDir(m_path);
    }
    if (AppPaths::ensureDir(m_path)) {
        qCInfo(lcFiles).noquote() << QStringLiteral("文件创建成功: %1").arg(m_path);
        return true;
    }
    qCWarning(lcFiles).noquote() << QStringLiteral("文件创建失败");
    return false;
}

bool MessageFolder::isAcceptableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0'));
}

std::optional<QString> MessageFolder::existingFile(const QString &name) const
{
    if (!isAcceptableName(name))
        return std::nullopt;
    const QString path = QDir(m_path).filePath(name);
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    // Both paths are resolved, so a link in the folder that points elsewhere is refused. The path
    // returned stays the unresolved one.
    if (!insideFolder(info.canonicalFilePath(), QFileInfo(m_path).canonicalFilePath()))
        return std::nullopt;
    return path;
}

bool MessageFolder::fileExist(const QString &name) const
{
    return existingFile(name).has_value();
}

std::optional<QByteArray> MessageFolder::readMessageFile(const QString &name) const
{
    const std::optional<QString> path = existingFile(name);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool MessageFolder::writeMessageFileName(const QString &name, const QByteArray &file) const
{
    if (!isAcceptableName(name) || !QFileInfo(m_path).isDir())
        return false;
    // Created in the same folder, so the rename stays on one file system and replaces the target
    // in one step. The Xs become a unique suffix, and the leading dot hides the file.
    QTemporaryFile temporary(QDir(m_path).filePath(QStringLiteral(".write-XXXXXX")));
    if (!temporary.open())
        return false;
    // On a short write, a failed flush or a failed fsync, the function returns false and the
    // temporary object deletes its file when it goes out of scope.
    if (temporary.write(file) != file.size() || !temporary.flush() || !syncFile(temporary.handle()))
        return false;
    const QByteArray target = QFile::encodeName(QDir(m_path).filePath(name));
    if (::rename(QFile::encodeName(temporary.fileName()).constData(), target.constData()) != 0)
        return false;
    // After the rename the temporary name no longer exists, so auto-removal is turned off before
    // the destructor runs.
    temporary.setAutoRemove(false);
    return true;
}

bool MessageFolder::clearMessageFile() const
{
    // A missing folder lists nothing, so clearing it answers true.
    const QFileInfoList entries = QDir(m_path).entryInfoList(kEveryEntry, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        QString error;
        if (!removeEntry(entry, &error)) {
            qCWarning(lcFiles).noquote() << QStringLiteral("error:%1").arg(error);
            return false;
        }
    }
    qCInfo(lcFiles).noquote() << QStringLiteral("清除缓存成功");
    return true;
}

quint64 MessageFolder::fileSizeAtPath(const QString &path)
{
    const QFileInfo info(path);
    // exists and size follow links: a broken link gives 0, and a link to a file gives its target's
    // size.
    return info.exists() ? quint64(info.size()) : 0;
}

float MessageFolder::messageBufferSizeAtPath() const
{
    if (!QFileInfo(m_path).isDir())
        return 0;
    quint64 total = 0;
    // Folders are descended but not counted. The iterator does not enter folder links without
    // FollowSymlinks, and file links are skipped below.
    QDirIterator it(m_path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (!info.isSymLink())
            total += quint64(info.size());
    }
    // float holds whole numbers exactly only up to 2^24 (16777216) bytes. Larger totals are
    // rounded.
    return float(total);
}
