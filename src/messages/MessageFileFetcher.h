#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// Fetches message files from their own addresses: a POST without parameters carrying the stored cookie,
// capped at MessageFileRules::kMaxFileBytes, one request per file name in flight (later askers wait for
// the same answer). It hands out the bytes and does not keep them: the caller checks and writes them.
class MessageFileFetcher : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QByteArray> &bytes)>;

    explicit MessageFileFetcher(QObject *parent = nullptr);

    // done runs on the main thread with the answer's bytes, or none when the address may not be fetched
    // or the request failed ("Error:%1" logged); it runs only while receiver lives, as the fetcher outlives
    // the screens that ask.
    void fetch(const QString &name, const QString &url, QObject *receiver, Done done);
    bool isFetching(const QString &name) const { return m_waiting.contains(name); }

    static MessageFileFetcher &shared();

private:
    struct Waiter
    {
        QPointer<QObject> receiver;
        Done done;
    };

    QHash<QString, QList<Waiter>> m_waiting;
};
