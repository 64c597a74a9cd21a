#pragma once

#include <QString>

#include <memory>
#include <optional>

// Where the credentials and the session cookie live: never in the settings file.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    virtual std::optional<QString> read(const QString &key) = 0;
    // Durable when it returns true.
    virtual bool write(const QString &key, const QString &value) = 0;
    virtual bool remove(const QString &key) = 0;

    // The OS keychain when one answers, else an owner-only file in folder.
    // VG_SECRET_STORE=file skips the keychain (tests, headless runs).
    static std::unique_ptr<SecretStore> createDefault(const QString &folder);
};
