#pragma once

#include "SecretStore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

// The secrets in memory, in front of a SecretStore. Each key is read from the store once (again only after a
// failed read); a change is kept in memory at once and written through in the background, one write at a time
// in the order given, so a later value of a key never lands before an earlier one. A failed write stays first
// in line and is sent again with the next change of any key. No call runs an event loop.
class SecretCache : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Unread,    // never asked for
        Reading,   // a read is on its way
        Present,
        Absent,
        Failed,    // the store could not answer: not known to be absent; the next use reads again
    };
    Q_ENUM(State)

    explicit SecretCache(std::unique_ptr<SecretStore> store, QObject *parent = nullptr);
    ~SecretCache() override;

    // Reads every key of keys not in memory (never read, or failed); done(complete) runs once all of them have
    // answered, complete false when some could not be read. done runs before load returns when nothing needs
    // reading or the store answers at once; never once context (required) is gone.
    void load(const QStringList &keys, QObject *context, std::function<void(bool complete)> done);

    // The value in memory; none when absent or not known. A key not known yet (never read, or failed) is read
    // now in the background.
    std::optional<QString> value(const QString &key);
    State state(const QString &key) const;

    // Kept in memory at once and queued for the store; no value removes the key.
    void write(const QString &key, const std::optional<QString> &value);
    // Writes not yet durable, the one on its way and a failed one included.
    qsizetype pendingWrites() const { return m_queue.size(); }
    // Sends a failed write again now instead of with the next change.
    void retryWrites() { sendNextWrite(); }

Q_SIGNALS:
    // Every queued write has landed.
    void writesSettled();
    // A write of key failed; it is kept and sent again with the next write.
    void writeFailed(const QString &key);

private:
    struct Entry
    {
        State state = State::Unread;
        QString value;
        quint64 changes = 0;   // writes so far: a read started before a write must not undo it
    };
    struct PendingWrite
    {
        QString key;
        std::optional<QString> value;
    };
    struct PendingLoad
    {
        QStringList keys;
        QPointer<QObject> context;
        std::function<void(bool)> done;
    };

    void startRead(const QString &key);
    void readFinished(const QString &key, quint64 changes, const SecretStore::ReadResult &result);
    void finishLoads();
    void sendNextWrite();
    void writeFinished(bool ok);

    std::unique_ptr<SecretStore> m_store;
    QHash<QString, Entry> m_entries;
    QList<PendingLoad> m_loads;
    QList<PendingWrite> m_queue;   // the first is on its way while m_writing
    bool m_writing = false;
};
