/*
 * Holds every read and write until a probe read on the preferred store decides which store serves
 * them. Calls made while the probe runs are queued and then replayed in their order.
 */
#include "FallbackSecretStore.h"

FallbackSecretStore::FallbackSecretStore(std::unique_ptr<SecretStore> preferred, std::unique_ptr<SecretStore> fallback)
    : m_preferred(std::move(preferred))
    , m_fallback(std::move(fallback))
{
}

void FallbackSecretStore::read(const QString &key, ReadDone done)
{
    whenChosen([this, key, done = std::move(done)] { m_chosen->read(key, done); });
}

void FallbackSecretStore::write(const QString &key, const std::optional<QString> &value, WriteDone done)
{
    whenChosen([this, key, value, done = std::move(done)] { m_chosen->write(key, value, done); });
}

void FallbackSecretStore::whenChosen(std::function<void()> call)
{
    if (m_chosen) {
        call();
        return;
    }
    m_waiting.append(std::move(call));
    // Only the call that finds no probe running starts one; the others just queue behind it.
    if (std::exchange(m_probing, true))
        return;
    m_preferred->read(QStringLiteral("probe"), [this](const ReadResult &result) {
        // Only a failure picks the fallback: Found and Absent both show that the preferred store
        // answers.
        if (result.status == Status::Failed) {
            qCInfo(lcSecrets) << "no keychain answers; using the owner-only secrets file";
            choose(m_fallback.get());
            return;
        }
        choose(m_preferred.get());
    });
}

void FallbackSecretStore::choose(SecretStore *store)
{
    // Set before the replay, so each replayed call finds a store at once.
    m_chosen = store;
    m_probing = false;
    // Calls that arrive while these run go straight to the chosen store.
    const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const auto &call : waiting)
        call();
}
