/*
 * Stores secrets in the OS keychain through QtKeychain under one service name, making its
 * asynchronous jobs blocking. runJob() spins a local event loop until the job finishes or a
 * 3-second timer fires. read() caches each answer, absent ones included. write() and remove()
 * update that cache only after the keychain accepts the change.
 */
#include "KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("vehicleguard");
constexpr int kWaitMs = 3000;

// Runs a keychain job to its end; false on an error or when the keychain stays silent.
bool runJob(QKeychain::Job &job, QKeychain::Error *error = nullptr)
{
    // The job lives on the caller's stack and must not be deleted by QtKeychain.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    // Both the flag and the loop are captured by reference. They outlive the connection, because
    // the loop is its context and dies first.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    job.start();
    // The job may already have finished inside start(). Entering the loop then would wait out the
    // full timeout.
    if (!finished)
        loop.exec();
    if (error)
        *error = finished ? job.error() : QKeychain::OtherError;
    return finished && job.error() == QKeychain::NoError;
}

} // namespace

bool KeychainSecretStore::answers()
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(QStringLiteral("probe"));
    QKeychain::Error error = QKeychain::NoError;
    runJob(job, &error);
    // A keychain that simply has no probe entry has still answered.
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

std::optional<QString> KeychainSecretStore::read(const QString &key)
{
    if (const auto cached = m_cache.constFind(key); cached != m_cache.cend())
        return *cached;
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    std::optional<QString> value;
    if (runJob(job))
        value = job.textData();
    // Failures are cached as absent too, so this key is not asked of the keychain again until
    // write() or remove() sets it.
    m_cache.insert(key, value);
    return value;
}

bool KeychainSecretStore::write(const QString &key, const QString &value)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(value);
    if (!runJob(job))
        return false;
    m_cache.insert(key, value);
    return true;
}

bool KeychainSecretStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    QKeychain::Error error = QKeychain::NoError;
    runJob(job, &error);
    // An entry that was already missing counts as removed.
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        return false;
    m_cache.insert(key, std::nullopt);
    return true;
}
