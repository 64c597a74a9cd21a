#pragma once

#include "SecretStore.h"

#include <QJsonObject>

// Secrets in an owner-only JSON file (0600 in a 0700 folder), rewritten atomically on each change.
class FileSecretStore : public SecretStore
{
public:
    explicit FileSecretStore(QString path);

    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

private:
    bool save(const QJsonObject &values);

    QString m_path;
    QJsonObject m_values;
};
