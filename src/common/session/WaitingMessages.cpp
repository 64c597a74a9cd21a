/*
 * Fetches waiting messages and stores them before telling the asker. fetch records the session
 * number and the login name when the request goes out. The answer callback runs with the
 * application as its context and builds an Outcome. It stores any messages under the recorded
 * name, even after a logout, and calls done only while the asker still exists.
 */
#include "WaitingMessages.h"

#include "HelperSettings.h"
#include "MessageInbox.h"
#include "MessageReaders.h"
#include "ServiceRequest.h"
#include "SessionEpoch.h"
#include "SettingsKeys.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcWaitingMessages, "vg.session.messages", QtWarningMsg)

namespace WaitingMessages {

namespace {

// An answer that is neither blank nor a JSON object: a page of the server, not "nothing waiting".
bool isUnreadable(const QString &answer)
{
    // A blank answer counts as readable, so it means nothing waited rather than a failure.
    if (answer.trimmed().isEmpty())
        return false;
    return !QJsonDocument::fromJson(answer.toUtf8()).isObject();
}

} // namespace

void fetch(QObject *asker, std::function<void(const Outcome &)> done)
{
    const quint64 session = SessionEpoch::current();
    const std::optional<QString> loginName = Helper::readSettingsByKey(SettingsKeys::kLoginName2);
    // With no stored login name, the messages are stored with a null owner.
    const QJsonValue owner = loginName ? QJsonValue(*loginName) : QJsonValue(QJsonValue::Null);
    const QPointer<QObject> receiver(asker);
    // The application as the context: the answer is stored even when the asker is gone.
    QObject *application = QCoreApplication::instance();
    ServiceRequest::operation(QStringLiteral("PopManyQueryMessage"))
        .session(ServiceRequest::Session::Current)
        .showsActivity()
        .keepsStale()
        .fetch(application, [session, owner, receiver, done = std::move(done)](const ServiceCall &call) {
            Outcome outcome;
            outcome.call = call;
            // Compared when the answer arrives: after a logout the messages are still stored, but
            // the outcome is marked.
            outcome.sessionEnded = session != SessionEpoch::current();
            outcome.failed = call.failure != ServiceCall::Failure::None || isUnreadable(call.responseText());
            if (outcome.failed) {
                qCWarning(lcWaitingMessages).noquote() << QStringLiteral("QueryMessage%1").arg(call.errorText);
            } else if (const auto messages = Tool::readUserMessageQueryFromJson(call.responseText())) {
                outcome.messages = *messages;
                if (!outcome.messages.isEmpty())
                    MessageInbox::storeFetchedMessages(outcome.messages, owner);
            }
            // The QPointer is null once the asker was deleted; the store was already written
            // above.
            if (receiver && done)
                done(outcome);
        });
}

} // namespace WaitingMessages
