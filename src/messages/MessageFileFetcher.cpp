/*
 * Runs one service request per message file name and hands its answer to everyone who asked for
 * that name meanwhile. fetch first refuses addresses that MessageFileRules::isFetchable rejects,
 * answering none at once. Otherwise it queues the caller in m_waiting under the name and starts a
 * ServiceRequest for the first caller only; the completion takes the whole queue before calling
 * anyone back.
 */
#include "MessageFileFetcher.h"

#include "MessageFileRules.h"
#include "MessagesLogging.h"
#include "ServiceRequest.h"

#include <QCoreApplication>

MessageFileFetcher::MessageFileFetcher(QObject *parent)
    : QObject(parent)
{
}

MessageFileFetcher &MessageFileFetcher::shared()
{
    // Parented to the application object, so the shared fetcher lasts as long as the application
    // does.
    static auto *instance = new MessageFileFetcher(QCoreApplication::instance());
    return *instance;
}

void MessageFileFetcher::fetch(const QString &name, const QString &url, QObject *receiver, Done done)
{
    if (!MessageFileRules::isFetchable(url)) {
        qCDebug(lcMessages).noquote() << "not a service address, not fetched:" << name;
        done(std::nullopt);
        return;
    }
    // A name already in flight only adds its caller to the queue; the url given by that later
    // caller is not used.
    auto waiting = m_waiting.find(name);
    if (waiting != m_waiting.end()) {
        waiting->append({receiver, std::move(done)});
        return;
    }
    m_waiting.insert(name, {{receiver, std::move(done)}});
    ServiceRequest::address(url)
        .session(ServiceRequest::Session::Stored)
        .maxBytes(MessageFileRules::kMaxFileBytes)
        .showsActivity()
        .keepsStale()
        .fetch(this, [this, name](const ServiceCall &call) {
            std::optional<QByteArray> bytes;
            if (call.failure == ServiceCall::Failure::None) {
                qCDebug(lcMessages) << "success";
                bytes = call.responseBytes;
            } else {
                qCWarning(lcMessages).noquote() << QStringLiteral("Error:%1").arg(call.errorText);
            }
            // Removed from m_waiting before any callback runs, so a callback that asks for the
            // same name again starts a new request.
            const QList<Waiter> waiters = m_waiting.take(name);
            for (const Waiter &waiter : waiters) {
                // QPointer becomes null once the receiver is destroyed, so callbacks of closed
                // screens are skipped.
                if (waiter.receiver)
                    waiter.done(bytes);
            }
        });
}
