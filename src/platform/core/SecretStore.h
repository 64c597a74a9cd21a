#pragma once

#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcSecrets)

// Where the credentials and the session cookie live: never in the settings file.
// Every call returns at once and never runs an event loop; its answer comes through done, exactly once, on the
// calling thread: before the call returns when the store can answer at once (a file), later otherwise (a
// keychain). done never runs once the store is destroyed. Reads may overlap; SecretCache sends one write at a
// time, so a store need not order writes itself.
class SecretStore
{
public:
    enum class Status { Found, Absent, Failed };
    struct ReadResult
    {
        Status status = Status::Failed;
        QString value;   // only with Found
    };
    using ReadDone = std::function<void(const ReadResult &)>;
    // True when the change is durable.
    using WriteDone = std::function<void(bool ok)>;

    virtual ~SecretStore() = default;

    virtual void read(const QString &key, ReadDone done) = 0;
    // No value removes the key; removing an absent key succeeds.
    virtual void write(const QString &key, const std::optional<QString> &value, WriteDone done) = 0;

    // The OS keychain when one answers a probe, else an owner-only file in folder; the probe runs with the
    // first call. VG_SECRET_STORE=file skips the keychain (tests, headless runs).
    static std::unique_ptr<SecretStore> createDefault(const QString &folder);
};
