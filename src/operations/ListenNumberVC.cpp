/*
 * Edits one listen number whose command and stored field depend on the record's type id.
 * viewWillAppear fills the field from the KVD008 config for types 3, 6 and 33 and clears it for
 * type 4. done checks the number and routes it to one of three senders, each of which hands a
 * CommandSender::Command to CommandSender::send; the 008 and 201A senders attach a writeBack
 * closure that copies the number into the record.
 */
#include "ListenNumberVC.h"

#include "CommandSender.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ListenNumberVC::ListenNumberVC(QWidget *parent)
    : CommandPopup(parent)
    , m_phoneNumberText(addTextField(Texts::text(QStringLiteral("listen_number")) + QLatin1Char(':'),
                                     Texts::text(QStringLiteral("please_input_telNum"))))
{
    m_phoneNumberText->setObjectName(QStringLiteral("phoneNumberText"));
}

void ListenNumberVC::viewDidLoad()
{
    titleLabel()->setText(Texts::text(QStringLiteral("listen_number")) + Texts::text(QStringLiteral("setting")));
    cancelBtn()->setText(Texts::text(QStringLiteral("cancel")));
    doneBtn()->setText(Texts::text(QStringLiteral("done")));
}

void ListenNumberVC::viewWillAppear(bool animated)
{
    CommandPopup::viewWillAppear(animated);
    const int typeId = deviceTypeId();
    // Type 4 has no stored listen number here, so the field starts empty instead of keeping the
    // last text.
    if (typeId == 4) {
        m_phoneNumberText->clear();
        return;
    }
    const std::shared_ptr<Device> record = deviceDetail();
    const SKVD008Config *config = record ? record->kVD008DeviceConfig.get() : nullptr;
    // Without a record or its KVD008 config the field keeps whatever text it already had.
    if (!config)
        return;
    if (typeId == 3 || typeId == 6)
        m_phoneNumberText->setText(fieldText(config->sOSNum4));
    else if (typeId == 33)
        m_phoneNumberText->setText(fieldText(config->listenNumber));
}

void ListenNumberVC::done()
{
    const int typeId = deviceTypeId();
    // Any other type skips the check and closes at once.
    if (typeId == 3 || typeId == 6 || typeId == 4 || typeId == 33) {
        const std::optional<QString> number = checkedPhoneNumber(m_phoneNumberText);
        // An entry that is not a phone number leaves the popup open and sends nothing.
        if (!number)
            return;
        if (typeId == 4)
            listenNumberFor006(*number);
        else if (typeId == 33)
            listenNumberFor201A(*number);
        else if (!listenNumberFor008(*number))
            return;
    }
    dismissView();
}

bool ListenNumberVC::listenNumberFor008(const QString &number)
{
    const std::optional<QString> password = devicePassword();
    if (!password)
        return false;
    const std::shared_ptr<Device> record = deviceDetail();
    const SKVD008Config *config = record ? record->kVD008DeviceConfig.get() : nullptr;
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD008SetPhoneNumber");
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("Password"), *password);
    command.parameters.insert(QStringLiteral("Opt"), QStringLiteral("A"));
    // Tel1 to Tel3 repeat the stored numbers so that setting Tel4 leaves them as they are; with no
    // config they go out empty.
    command.parameters.insert(QStringLiteral("Tel1"), config ? ValueKinds::display(config->sOSNum1) : QString());
    command.parameters.insert(QStringLiteral("Tel2"), config ? ValueKinds::display(config->sOSNum2) : QString());
    command.parameters.insert(QStringLiteral("Tel3"), config ? ValueKinds::display(config->sOSNum3) : QString());
    command.parameters.insert(QStringLiteral("Tel4"), number);
    // The closure holds the shared record, so it can still write after the popup is gone, and it
    // changes only sOSNum4.
    command.writeBack = [record, number] {
        if (record && record->kVD008DeviceConfig)
            record->kVD008DeviceConfig->sOSNum4 = number;
    };
    CommandSender::send(std::move(command));
    return true;
}

void ListenNumberVC::listenNumberFor006(const QString &number)
{
    CommandSender::Command command;
    // Nothing is written back for type 4, which matches viewWillAppear never reading a stored
    // value for it.
    command.operation = QStringLiteral("QuenloSetListen");
    command.serialNumber = serialNumber();
    command.serialKey = QStringLiteral("Serialumber");   // so spelt by the service
    command.parameters.insert(QStringLiteral("PhoneNum"), number);
    CommandSender::send(std::move(command));
}

void ListenNumberVC::listenNumberFor201A(const QString &number)
{
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD008SetListenNumber");
    command.logsResult = CommandSender::ResultLog::AnswerText;
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("ListenNumber"), number);
    // The record is taken when the command is built, so a later change of deviceDetail does not
    // redirect the write.
    command.writeBack = [record = deviceDetail(), number] {
        if (record && record->kVD008DeviceConfig)
            record->kVD008DeviceConfig->listenNumber = number;
    };
    CommandSender::send(std::move(command));
}
