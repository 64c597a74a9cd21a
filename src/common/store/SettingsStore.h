#pragma once

#include "SecretStore.h"

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

// The persistent key-to-text table behind Helper's settings operations: an owner-only INI file in the
// config folder, with the secret keys in a SecretStore instead.
class SettingsStore
{
public:
    SettingsStore(const QString &folder, std::unique_ptr<SecretStore> secrets);

    // The store of this process, in the config folder; created on first use.
    static SettingsStore &instance();
    // Forgets the store of this process; the next use reads everything from disk again.
    static void reset();

    // On disk when it returns true.
    bool save(const QString &key, const QString &value);
    std::optional<QString> read(const QString &key);
    bool remove(const QString &key);

    QString filePath() const;

private:
    bool sync();

    QSettings m_settings;
    std::unique_ptr<SecretStore> m_secrets;
};
