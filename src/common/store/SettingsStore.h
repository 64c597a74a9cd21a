#pragma once

#include "SecretCache.h"
#include "SecretStore.h"

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// The persistent key-to-text table behind Helper's settings operations: an owner-only INI file in the
// config folder, with the secret keys in a SecretCache (in memory, written through to a SecretStore) instead.
class SettingsStore
{
public:
    SettingsStore(const QString &folder, std::unique_ptr<SecretStore> secrets);

    // The store of this process, in the config folder; created on first use.
    static SettingsStore &instance();
    // Forgets the store of this process; the next use reads everything from disk again.
    static void reset();
    // Puts store in place of the store of this process (tests drive its secret store).
    static void setInstance(std::unique_ptr<SettingsStore> store);

    // Reads the secret keys into memory; done(complete) runs when every one has answered, complete false when
    // some could not be read (they are read again when next used). The start-up waits for it before the login
    // screen shows. done runs before the call returns when the store answers at once; never once context is gone.
    void loadSecrets(QObject *context, std::function<void(bool complete)> done);
    SecretCache &secrets() { return *m_secrets; }

    // A plain key is on disk when it returns true. A secret key is in memory at once and goes to the secret
    // store in the background, in order; a failed write is logged and sent again with the next one.
    bool save(const QString &key, const QString &value);
    // A secret key not in memory (not loaded yet, or its read failed) gives none and is read in the background.
    std::optional<QString> read(const QString &key);
    bool remove(const QString &key);

    QString filePath() const;

private:
    bool sync();

    QSettings m_settings;
    std::unique_ptr<SecretCache> m_secrets;
};
