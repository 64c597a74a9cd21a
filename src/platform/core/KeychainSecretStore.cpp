/*
 * Answers reads and writes by starting QtKeychain jobs under one service name and reporting their
 * outcome later through the callbacks. run() races each job against a single-shot timer, and a
 * shared flag lets whichever ends first answer, so the other is ignored. Read outcomes map to
 * Found, Absent or Failed; writes and deletions report a bool.
 */
#include "KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QTimer>

#include <memory>
#include <utility>

KeychainSecretStore::KeychainSecretStore(const QString &service, std::chrono::milliseconds wait, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_wait(wait)
{
}

void KeychainSecretStore::run(QKeychain::Job *job, std::function<void(QKeychain::Job &, bool)> finished)
{
    // The job stays a child of the store until it ends: a store destroyed first takes it along, and its answer
    // never arrives. A job that outlived its wait is left to end on its own, since the keychain's queue waits for it.
    job->setAutoDelete(false);
    // Shared by both handlers. std::exchange sets it and returns the old value, so only the first
    // of the timeout and the job's end gets through.
    auto answered = std::make_shared<bool>(false);
    // The timer is a child of the job, so it is deleted along with the job and cannot fire
    // afterwards.
    auto *timer = new QTimer(job);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [job, answered, finished] {
        if (std::exchange(*answered, true))
            return;
        finished(*job, true);
    });
    connect(job, &QKeychain::Job::finished, this, [job, answered, finished] {
        // Scheduled even when the timeout has already answered, since auto-deletion was switched
        // off above.
        job->deleteLater();
        if (std::exchange(*answered, true))
            return;
        finished(*job, false);
    });
    timer->start(m_wait);
    job->start();
}

void KeychainSecretStore::read(const QString &key, ReadDone done)
{
    // A child of this store, so it is deleted with the store if the store goes first.
    auto *job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setKey(key);
    run(job, [key, done = std::move(done)](QKeychain::Job &finished, bool timedOut) {
        if (timedOut) {
            qCWarning(lcSecrets) << "the keychain did not answer a read of" << key;
            done({SecretStore::Status::Failed, {}});
            return;
        }
        switch (finished.error()) {
        case QKeychain::NoError:
            // The cast holds because run() hands back the very job made here as a ReadPasswordJob.
            done({SecretStore::Status::Found, static_cast<QKeychain::ReadPasswordJob &>(finished).textData()});
            return;
        case QKeychain::EntryNotFound:
            done({SecretStore::Status::Absent, {}});
            return;
        // Any other error becomes Failed; for the probe read this is the answer that turns
        // FallbackSecretStore to its fallback.
        default:
            qCInfo(lcSecrets).noquote()
                << QStringLiteral("the keychain refused a read of %1: %2").arg(key, finished.errorString());
            done({SecretStore::Status::Failed, {}});
        }
    });
}

void KeychainSecretStore::write(const QString &key, const std::optional<QString> &value, WriteDone done)
{
    QKeychain::Job *job = nullptr;
    if (value) {
        auto *writeJob = new QKeychain::WritePasswordJob(m_service, this);
        writeJob->setKey(key);
        writeJob->setTextData(*value);
        job = writeJob;
    } else {
        auto *deleteJob = new QKeychain::DeletePasswordJob(m_service, this);
        deleteJob->setKey(key);
        job = deleteJob;
    }
    const bool removing = !value;
    run(job, [key, removing, done = std::move(done)](QKeychain::Job &finished, bool timedOut) {
        if (timedOut) {
            qCWarning(lcSecrets) << "the keychain did not answer a change of" << key;
            done(false);
            return;
        }
        const QKeychain::Error error = finished.error();
        // Deleting a key that is not there counts as success, so removing a key twice reports true
        // both times.
        const bool ok = error == QKeychain::NoError || (removing && error == QKeychain::EntryNotFound);
        if (!ok)
            qCInfo(lcSecrets).noquote()
                << QStringLiteral("the keychain refused a change of %1: %2").arg(key, finished.errorString());
        done(ok);
    });
}
