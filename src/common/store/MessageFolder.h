#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The folder of message files (pictures and voices named after their messages). Names come from
// outside, so every operation checks them: a name is one plain entry of this folder, never a path.
class MessageFolder
{
public:
    explicit MessageFolder(const QString &path = {});

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Creates the folder (and missing parents), owner-only. True when it exists afterwards.
    bool create() const;

    // Not empty, not "." or "..", without "/", "\" or NUL.
    static bool isAcceptableName(const QString &name);

    bool fileExist(const QString &name) const;
    std::optional<QByteArray> readMessageFile(const QString &name) const;
    // Writes to a fresh temporary file, syncs it and renames it over the name, so a reader sees the old
    // or the new bytes; a link of that name is replaced, never followed.
    bool writeMessageFileName(const QString &name, const QByteArray &file) const;
    // Removes every entry directly inside, in listing order, and stops at the first that cannot be
    // removed. Folders are emptied depth first; links are removed as links. The folder itself stays.
    bool clearMessageFile() const;

    // Bytes of the file at a full path; 0 when nothing is there.
    static quint64 fileSizeAtPath(const QString &path);
    // Bytes of all regular files below the folder, at any depth, without following links.
    float messageBufferSizeAtPath() const;

private:
    // The path of an existing regular file of that name whose resolved path stays inside the folder.
    std::optional<QString> existingFile(const QString &name) const;

    QString m_path;
};
