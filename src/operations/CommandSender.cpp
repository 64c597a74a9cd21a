/*
 * Sends device commands: builds the body from the operation's members plus the serial number, logs
 * it with secret members masked, and sends it through ServiceRequest. When the answer comes, the
 * callback runs in a fixed order: result log, then write-back on success, then finished, then the
 * alert. A command without a serial number never goes out and fails a turn of the event loop
 * later, so callers see the same asynchronous order either way. Both callbacks are tied to the
 * application object, not to the sending popup.
 */
#include "CommandSender.h"

#include "AlertBox.h"
#include "OperationsLogging.h"
#include "ServiceRequest.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QTimer>

namespace {

// The deadline for every command sent after setDeadline. Zero or less leaves the request's own
// deadline untouched.
int g_deadlineMs = 0;

// Members whose values never reach a log line.
const QStringList kSecretMembers{QStringLiteral("Password")};

// A JSON value as a log line shows it: texts bare, objects and arrays compact.
QString logText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    return ValueKinds::display(value);
}

void alert(const QString &titleKey, const QString &messageKey)
{
    // An empty message key means this outcome asked for no alert; a title key alone never makes
    // one.
    if (messageKey.isEmpty())
        return;
    AlertBox::present(Texts::text(titleKey), Texts::text(messageKey), Texts::text(QStringLiteral("done")));
}

} // namespace

QJsonObject CommandSender::body(const Command &command)
{
    QJsonObject parameters = command.parameters;
    // Inserted after the operation's members, so the serial number replaces any member of the same
    // key.
    parameters.insert(command.serialKey, command.serialNumber);
    return parameters;
}

QJsonObject CommandSender::loggable(const QJsonObject &body)
{
    QJsonObject shown = body;
    for (const QString &member : kSecretMembers) {
        // Only members present are masked; a body without Password gets no "***" member added.
        if (shown.contains(member))
            shown.insert(member, QStringLiteral("***"));
    }
    return shown;
}

QString CommandSender::resultLine(ResultLog kind, const QString &answerText)
{
    if (kind == ResultLog::None)
        return {};
    if (kind == ResultLog::AnswerText)
        return QStringLiteral("result=") + answerText;
    // For DMember, {"d":"ok"} logs result=ok and {"x":1} logs result=null (the absent "d" is
    // undefined). An array, plain text or invalid JSON logs nothing.
    const QJsonDocument answer = QJsonDocument::fromJson(answerText.toUtf8());
    if (!answer.isObject())
        return {};
    return QStringLiteral("result=") + logText(answer.object().value(QLatin1String("d")));
}

void CommandSender::send(Command command)
{
    if (command.serialNumber.isEmpty()) {
        // No device to name: the service could only refuse it, so it is not sent.
        qCWarning(lcOperations) << command.operation << "not sent: the record has no serial number";
        // The failure is deferred with a zero timer so that finished and the alert come after send
        // returns, as they would for a sent request. The command is moved into the lambda to keep
        // its callbacks alive.
        QTimer::singleShot(0, QCoreApplication::instance(), [unsent = std::move(command)] {
            if (unsent.finished)
                unsent.finished(false);
            alert(unsent.titleKey, unsent.failureKey);
        });
        return;
    }

    if (command.logsParameters) {
        qCDebug(lcOperations).noquote()
            << command.operation << QJsonDocument(loggable(body(command))).toJson(QJsonDocument::Compact);
    }
    ServiceRequest request = ServiceRequest::operation(command.operation, body(command));
    request.showsActivity(command.showsActivity);
    if (g_deadlineMs > 0)
        request.deadline(g_deadlineMs);
    // Tied to the application rather than the popup, so the callback still runs after the popup is
    // deleted.
    request.command(QCoreApplication::instance(),
                    [sent = std::move(command)](bool succeeded, const ServiceCall &call) {
                        if (succeeded) {
                            if (const QString line = resultLine(sent.logsResult, call.responseText()); !line.isEmpty())
                                qCDebug(lcOperations).noquote() << sent.operation << line;
                        }
                        // The write-back comes before finished and the alert, so whatever those
                        // trigger already sees the updated record.
                        if (succeeded && sent.writeBack)
                            sent.writeBack();
                        if (!succeeded)
                            qCDebug(lcOperations) << sent.operation << "failed:" << call.errorText;
                        if (sent.finished)
                            sent.finished(succeeded);
                        alert(sent.titleKey, succeeded ? sent.successKey : sent.failureKey);
                    });
}

void CommandSender::setDeadline(int ms)
{
    g_deadlineMs = ms;
}
