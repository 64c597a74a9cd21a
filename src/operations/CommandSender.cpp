#include "CommandSender.h"

#include "AlertBox.h"
#include "OperationsLogging.h"
#include "ServiceRequest.h"
#include "Texts.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

int g_deadlineMs = 0;

void alert(const QString &titleKey, const QString &messageKey)
{
    if (messageKey.isEmpty())
        return;
    AlertBox::present(Texts::text(titleKey), Texts::text(messageKey), Texts::text(QStringLiteral("done")));
}

} // namespace

QJsonObject CommandSender::body(const Command &command)
{
    QJsonObject parameters = command.parameters;
    parameters.insert(command.serialKey, command.serialNumber);
    return parameters;
}

void CommandSender::send(Command command)
{
    if (command.serialNumber.isEmpty()) {
        // No device to name: the service could only refuse it, so it is not sent.
        qCWarning(lcOperations) << command.operation << "not sent: the record has no serial number";
        QTimer::singleShot(0, QCoreApplication::instance(), [unsent = std::move(command)] {
            if (unsent.finished)
                unsent.finished(false);
            alert(unsent.titleKey, unsent.failureKey);
        });
        return;
    }

    ServiceRequest request = ServiceRequest::operation(command.operation, body(command));
    request.showsActivity(command.showsActivity);
    if (g_deadlineMs > 0)
        request.deadline(g_deadlineMs);
    request.command(QCoreApplication::instance(),
                    [sent = std::move(command)](bool succeeded, const ServiceCall &call) {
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
