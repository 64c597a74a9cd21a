#pragma once

#include "SecretStore.h"

#include <QHash>
#include <QList>

#include <utility>

// A secret store driven by tests: values in memory, every call answered at once or held until the test answers
// it, reads or writes failing on demand. Like a real store it never answers once destroyed.
class FakeSecretStore : public SecretStore
{
public:
    using Change = std::pair<QString, std::optional<QString>>;   // no value: removed

    void read(const QString &key, ReadDone done) override;
    void write(const QString &key, const std::optional<QString> &value, WriteDone done) override;

    // Held calls wait for answerNext() or answerAll(); otherwise each is answered before it returns.
    void setHoldAnswers(bool hold) { m_hold = hold; }
    // Answers the oldest held call; false when none waits.
    bool answerNext();
    void answerAll();
    qsizetype heldCalls() const { return m_held.size(); }

    // Calls answered from now on fail (a write then changes nothing).
    void setReadsFail(bool fail) { m_readsFail = fail; }
    void setWritesFail(bool fail) { m_writesFail = fail; }

    void setValue(const QString &key, const QString &value) { m_values.insert(key, value); }
    std::optional<QString> value(const QString &key) const;
    // Every change that landed, in order.
    QList<Change> landed() const { return m_landed; }
    int readCount() const { return m_readCount; }

private:
    void handle(std::function<void()> answer);

    bool m_hold = false;
    bool m_readsFail = false;
    bool m_writesFail = false;
    QList<std::function<void()>> m_held;
    QHash<QString, QString> m_values;
    QList<Change> m_landed;
    int m_readCount = 0;
};
