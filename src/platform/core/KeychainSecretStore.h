#pragma once

#include "SecretStore.h"

#include <QObject>

#include <chrono>

namespace QKeychain {
class Job;
}

// Secrets in the OS keychain (Secret Service, KWallet, ...). Each call starts a keychain job and returns; a job
// that stays silent longer than the wait counts as failed.
class KeychainSecretStore : public QObject, public SecretStore
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultWait{3000};

    explicit KeychainSecretStore(const QString &service = QStringLiteral("vehicleguard"),
                                 std::chrono::milliseconds wait = kDefaultWait, QObject *parent = nullptr);

    void read(const QString &key, ReadDone done) override;
    void write(const QString &key, const std::optional<QString> &value, WriteDone done) override;

private:
    // Starts job (owned by this store) and hands its end, or the end of the wait, to finished once.
    void run(QKeychain::Job *job, std::function<void(QKeychain::Job &job, bool timedOut)> finished);

    QString m_service;
    std::chrono::milliseconds m_wait;
};
