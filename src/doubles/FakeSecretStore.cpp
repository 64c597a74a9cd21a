/*
 * Answers reads and writes from an in-memory hash. Each call goes through handle, which runs the
 * answer at once or queues it while answers are held. Queued answers run oldest first through
 * answerNext or answerAll. The failure flags are checked when an answer runs, not when the call
 * was made.
 */
#include "FakeSecretStore.h"

void FakeSecretStore::read(const QString &key, ReadDone done)
{
    ++m_readCount;
    // The key and the callback are captured by value, so a held answer still has them later;
    // readCount counts every call, answered or not.
    handle([this, key, done = std::move(done)] {
        if (m_readsFail) {
            done({Status::Failed, {}});
            return;
        }
        const auto it = m_values.constFind(key);
        if (it == m_values.cend()) {
            done({Status::Absent, {}});
            return;
        }
        done({Status::Found, *it});
    });
}

void FakeSecretStore::write(const QString &key, const std::optional<QString> &value, WriteDone done)
{
    handle([this, key, value, done = std::move(done)] {
        if (m_writesFail) {
            done(false);
            return;
        }
        if (value)
            m_values.insert(key, *value);
        else
            m_values.remove(key);
        // Only writes that succeed are recorded; a removal is recorded without a value.
        m_landed.append({key, value});
        done(true);
    });
}

std::optional<QString> FakeSecretStore::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

void FakeSecretStore::handle(std::function<void()> answer)
{
    if (m_hold) {
        m_held.append(std::move(answer));
        return;
    }
    answer();
}

bool FakeSecretStore::answerNext()
{
    if (m_held.isEmpty())
        return false;
    // Taken off the list before it runs, so an answer that makes new held calls adds them behind
    // the rest.
    const std::function<void()> answer = m_held.takeFirst();
    answer();
    return true;
}

void FakeSecretStore::answerAll()
{
    // Keeps answering until the list is empty, including calls that the answers themselves added.
    while (answerNext()) {
    }
}
