/*
 * Keeps secrets as string values of one JSON object in a file, loaded into memory on first use and
 * rewritten whole on each change. Both reads and writes go through ensureLoaded(). A write builds
 * the next object, writes it durably through OwnerOnlyFiles and only then replaces the cached
 * copy, so after a failed write memory still matches the file.
 */
#include "FileSecretStore.h"

#include "OwnerOnlyFiles.h"

#include <QFile>
#include <QJsonDocument>

FileSecretStore::FileSecretStore(QString path)
    : m_path(std::move(path))
{
}

bool FileSecretStore::ensureLoaded()
{
    if (m_values)
        return true;
    QFile file(m_path);
    if (!file.exists()) {
        // A missing file counts as an empty store, not a failure; the first write creates it.
        m_values = QJsonObject();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSecrets).noquote() << "the secrets file could not be opened:" << file.errorString();
        return false;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcSecrets).noquote() << "the secrets file could not be read:" << file.errorString();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    // Valid JSON whose top level is an array or a scalar is treated as unreadable too, and is
    // moved aside.
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object();
        return true;
    }
    // Kept for whoever can still recover something from it; starting empty beats failing every call.
    if (!moveAside())
        return false;
    // The original path is now free, so the next write creates a fresh file there.
    m_values = QJsonObject();
    return true;
}

bool FileSecretStore::moveAside()
{
    if (!OwnerOnlyFiles::renameDurably(m_path, corruptPath())) {
        qCWarning(lcSecrets).noquote() << "the secrets file is unreadable and could not be moved aside to"
                                       << corruptPath();
        return false;
    }
    qCWarning(lcSecrets).noquote() << "the secrets file was unreadable; moved aside to" << corruptPath();
    return true;
}

void FileSecretStore::read(const QString &key, ReadDone done)
{
    if (!ensureLoaded()) {
        done({Status::Failed, {}});
        return;
    }
    const QJsonValue value = m_values->value(key);
    // A missing key and a non-string value both read as Absent.
    if (!value.isString()) {
        done({Status::Absent, {}});
        return;
    }
    done({Status::Found, value.toString()});
}

void FileSecretStore::write(const QString &key, const std::optional<QString> &value, WriteDone done)
{
    // Never written over a file that could not be read: it may still hold the other secrets.
    if (!ensureLoaded()) {
        done(false);
        return;
    }
    QJsonObject next = *m_values;
    // An empty value removes the key; removing a key that is not there still rewrites the file and
    // reports true.
    if (value)
        next.insert(key, *value);
    else
        next.remove(key);
    if (!OwnerOnlyFiles::writeDurably(m_path, QJsonDocument(next).toJson(QJsonDocument::Compact))) {
        done(false);
        return;
    }
    m_values = next;
    done(true);
}
