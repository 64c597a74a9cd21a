#pragma once

#include "SecretStore.h"

#include <QJsonObject>

// Secrets in an owner-only JSON file (0600 in a 0700 folder), rewritten atomically and durably on each change.
// Every call is answered before it returns. A file that is not a JSON object is moved aside to
// "<name>.corrupt" rather than read as empty and overwritten.
class FileSecretStore : public SecretStore
{
public:
    explicit FileSecretStore(QString path);

    void read(const QString &key, ReadDone done) override;
    void write(const QString &key, const std::optional<QString> &value, WriteDone done) override;

    QString path() const { return m_path; }
    QString corruptPath() const { return m_path + QStringLiteral(".corrupt"); }

private:
    // Reads the file on first use; false when it could not be read (tried again on the next call).
    bool ensureLoaded();
    bool moveAside();

    QString m_path;
    std::optional<QJsonObject> m_values;
};
