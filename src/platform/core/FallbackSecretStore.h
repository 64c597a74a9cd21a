#pragma once

#include "SecretStore.h"

#include <QList>

// The preferred store when it answers a probe (a read that finds or misses), else the fallback. The probe runs
// with the first call; calls made meanwhile wait for its answer and then go on in order.
class FallbackSecretStore : public SecretStore
{
public:
    FallbackSecretStore(std::unique_ptr<SecretStore> preferred, std::unique_ptr<SecretStore> fallback);

    void read(const QString &key, ReadDone done) override;
    void write(const QString &key, const std::optional<QString> &value, WriteDone done) override;

    // The store chosen, or none before the probe answered.
    const SecretStore *chosen() const { return m_chosen; }

private:
    void whenChosen(std::function<void()> call);
    void choose(SecretStore *store);

    std::unique_ptr<SecretStore> m_preferred;
    std::unique_ptr<SecretStore> m_fallback;
    SecretStore *m_chosen = nullptr;
    bool m_probing = false;
    QList<std::function<void()>> m_waiting;
};
