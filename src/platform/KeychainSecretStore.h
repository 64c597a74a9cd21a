#pragma once

#include "SecretStore.h"

#include <QHash>

// Secrets in the OS keychain (Secret Service, KWallet, ...). Each call waits for the keychain's answer.
class KeychainSecretStore : public SecretStore
{
public:
    // True when a keychain answers a probe within a short time.
    static bool answers();

    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

private:
    QHash<QString, std::optional<QString>> m_cache;
};
