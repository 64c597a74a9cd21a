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
        QTimer::singleShot(0, QCoreApplication::instance(), [command = std::move(command)] {
            if (command.finished)
                command.finished(false);
            alert(command.titleKey, command.failureKey);
        });
        return;
    }

    ServiceRequest request = ServiceRequest::operation(command.operation, body(command));
    request.showsActivity(command.showsActivity);
    if (g_deadlineMs > 0)
        request.deadline(g_deadlineMs);
    request.command(QCoreApplication::instance(),
                    [command = std::move(command)](bool succeeded, const ServiceCall &call) {
                        if (succeeded && command.writeBack)
                            command.writeBack();
                        if (!succeeded)
                            qCDebug(lcOperations) << command.operation << "failed:" << call.errorText;
                        if (command.finished)
                            command.finished(succeeded);
                        alert(command.titleKey, succeeded ? command.successKey : command.failureKey);
                    });
}

void CommandSender::setDeadline(int ms)
{
    g_deadlineMs = ms;
}
