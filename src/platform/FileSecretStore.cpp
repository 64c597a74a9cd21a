/*
 * Keeps string secrets in a JSON object that is loaded once at construction and mirrored in
 * memory. Reads use the in-memory copy. write() and remove() build a changed copy, and it replaces
 * the current one only after save() has put it on disk, so a failed write leaves memory matching
 * the file.
 */
#include "FileSecretStore.h"

#include "OwnerOnlyFiles.h"

#include <QFile>
#include <QJsonDocument>

FileSecretStore::FileSecretStore(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    // A missing or unreadable file leaves the store empty, and unparsable JSON gives an empty
    // object as well.
    if (file.open(QIODevice::ReadOnly))
        m_values = QJsonDocument::fromJson(file.readAll()).object();
}

std::optional<QString> FileSecretStore::read(const QString &key)
{
    const QJsonValue value = m_values.value(key);
    // A missing key and a non-string value both read as absent.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool FileSecretStore::write(const QString &key, const QString &value)
{
    QJsonObject next = m_values;
    next.insert(key, value);
    return save(next);
}

bool FileSecretStore::remove(const QString &key)
{
    QJsonObject next = m_values;
    next.remove(key);
    return save(next);
}

bool FileSecretStore::save(const QJsonObject &values)
{
    if (!OwnerOnlyFiles::writeDurably(m_path, QJsonDocument(values).toJson(QJsonDocument::Compact)))
        return false;
    m_values = values;
    return true;
}
