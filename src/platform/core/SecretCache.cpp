/*
 * Keeps secrets in memory in front of a SecretStore, so each key is read from the store once and
 * every change is written through a queue, one write at a time. Each read is tagged with its
 * entry's change count, and a result that arrives after a write of the same key is dropped. Every
 * read result then rechecks the pending loads and answers those whose keys all have an answer. A
 * write updates memory at once, drops older waiting changes of its key and sends the head of the
 * queue; a failed head stays first until the next write() or retryWrites().
 */
#include "SecretCache.h"

#include <algorithm>

SecretCache::SecretCache(std::unique_ptr<SecretStore> store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
{
}

SecretCache::~SecretCache()
{
    // Queued changes go with m_store, so they never land; they are only reported.
    if (!m_queue.isEmpty())
        qCWarning(lcSecrets) << "secret changes lost with the store:" << m_queue.size();
}

SecretCache::State SecretCache::state(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    // A key never seen reports Unread without adding an entry, since this lookup is const.
    return it == m_entries.cend() ? State::Unread : it->state;
}

void SecretCache::load(const QStringList &keys, QObject *context, std::function<void(bool)> done)
{
    // Every key is marked first, so that a store answering at once cannot finish the load halfway.
    QStringList toRead;
    for (const QString &key : keys) {
        const State current = state(key);
        if (current == State::Unread || current == State::Failed) {
            m_entries[key].state = State::Reading;
            toRead.append(key);
        }
    }
    // The load is queued before any read starts, so a store that answers inside startRead finds it
    // in finishLoads.
    m_loads.append({keys, context, std::move(done)});
    for (const QString &key : std::as_const(toRead))
        startRead(key);
    // Answers the load here when nothing needed reading, for example when every key is already
    // Present or Absent.
    finishLoads();
}

std::optional<QString> SecretCache::value(const QString &key)
{
    const State current = state(key);
    if (current == State::Unread || current == State::Failed) {
        m_entries[key].state = State::Reading;
        // With a store that answers at once, readFinished runs inside this call, so the lookup
        // below already sees Present or Absent; otherwise it sees Reading and returns none.
        startRead(key);
    }
    const Entry entry = m_entries.value(key);
    if (entry.state != State::Present)
        return std::nullopt;
    return entry.value;
}

void SecretCache::startRead(const QString &key)
{
    // The change count at the start travels with the callback; QPointer drops the answer if the
    // cache is gone.
    const quint64 changes = m_entries.value(key).changes;
    m_store->read(key, [self = QPointer(this), key, changes](const SecretStore::ReadResult &result) {
        if (self)
            self->readFinished(key, changes, result);
    });
}

void SecretCache::readFinished(const QString &key, quint64 changes, const SecretStore::ReadResult &result)
{
    Entry &entry = m_entries[key];
    // Example: a read starts with changes 0, then write() raises it to 1; the result arrives with
    // 0, is ignored, and the written value stays.
    if (entry.changes == changes) {
        switch (result.status) {
        case SecretStore::Status::Found:
            entry.state = State::Present;
            entry.value = result.value;
            break;
        case SecretStore::Status::Absent:
            entry.state = State::Absent;
            entry.value.clear();
            break;
        case SecretStore::Status::Failed:
            entry.state = State::Failed;
            qCWarning(lcSecrets) << "a secret could not be read; it is read again when next used:" << key;
            break;
        }
    }
    // Runs for a dropped result too, because a write in between has already given the key an
    // answer.
    finishLoads();
}

void SecretCache::finishLoads()
{
    const auto answered = [this](const PendingLoad &load) {
        return std::none_of(load.keys.cbegin(), load.keys.cend(), [this](const QString &key) {
            const State current = state(key);
            // A Failed key counts as answered, so a failed read ends the load with complete false
            // instead of leaving it waiting.
            return current == State::Unread || current == State::Reading;
        });
    };
    // Taken out of the list before any runs: a done may load or write again.
    QList<PendingLoad> ready;
    for (qsizetype i = 0; i < m_loads.size();) {
        if (answered(m_loads.at(i)))
            ready.append(m_loads.takeAt(i));
        else
            ++i;
    }
    for (const PendingLoad &load : std::as_const(ready)) {
        // A load whose context was destroyed is removed without running done.
        if (!load.context)
            continue;
        const bool complete = std::none_of(load.keys.cbegin(), load.keys.cend(),
                                           [this](const QString &key) { return state(key) == State::Failed; });
        load.done(complete);
    }
}

void SecretCache::write(const QString &key, const std::optional<QString> &value)
{
    Entry &entry = m_entries[key];
    entry.state = value ? State::Present : State::Absent;
    entry.value = value.value_or(QString());
    ++entry.changes;
    // A change of the key still waiting in line (a failed one too) is outdated: only the last one needs to land.
    const qsizetype firstWaiting = m_writing ? 1 : 0;
    for (qsizetype i = m_queue.size() - 1; i >= firstWaiting; --i) {
        if (m_queue.at(i).key == key)
            m_queue.removeAt(i);
    }
    m_queue.append({key, value});
    sendNextWrite();
}

void SecretCache::sendNextWrite()
{
    if (m_writing || m_queue.isEmpty())
        return;
    m_writing = true;
    // Copied, because write() may change the queue before the store answers.
    const PendingWrite next = m_queue.first();
    m_store->write(next.key, next.value, [self = QPointer(this)](bool ok) {
        if (self)
            self->writeFinished(ok);
    });
}

void SecretCache::writeFinished(bool ok)
{
    m_writing = false;
    // The head stays and m_writing is cleared, so nothing is sent until the next write() or
    // retryWrites().
    if (!ok) {
        // Kept first in line: the next change sends it again before itself.
        const QString key = m_queue.first().key;
        qCWarning(lcSecrets) << "a secret could not be stored; it is sent again with the next change:" << key;
        Q_EMIT writeFailed(key);
        return;
    }
    m_queue.removeFirst();
    if (m_queue.isEmpty()) {
        // Emitted only when the queue drains after a successful write, not when a write fails.
        Q_EMIT writesSettled();
        return;
    }
    sendNextWrite();
}
