/*
 * Sends the text of the popup's one field as a "KVD007SendSoundCommand" for device types 2, 13, 18
 * and 20 only, with no write-back to the record.
 */
#include "SendSoundCommandVC.h"

#include "CommandSender.h"
#include "Texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SendSoundCommandVC::SendSoundCommandVC(QWidget *parent)
    : CommandPopup(parent)
    , m_commandField(addTextField(QString(), QString()))
{
    m_commandField->setObjectName(QStringLiteral("commandField"));
}

void SendSoundCommandVC::viewDidLoad()
{
    titleLabel()->setText(Texts::text(QStringLiteral("send_sound_command")));
    cancelBtn()->setText(Texts::text(QStringLiteral("cancel")));
    doneBtn()->setText(Texts::text(QStringLiteral("done")));
    m_commandField->setPlaceholderText(Texts::text(QStringLiteral("please_input_sound")));
}

// The single type check, used by done before anything is sent.
bool SendSoundCommandVC::servesType(int typeId)
{
    return typeId == 2 || typeId == 13 || typeId == 18 || typeId == 20;
}

void SendSoundCommandVC::done()
{
    // For any other type this returns before dismissView, so the popup stays open and nothing goes
    // out.
    if (!servesType(deviceTypeId()))
        return;
    sendCommandFor007();
    dismissView();
}

void SendSoundCommandVC::sendCommandFor007()
{
    CommandSender::Command command;
    command.operation = QStringLiteral("KVD007SendSoundCommand");
    command.serialNumber = serialNumber();
    // The field's text goes exactly as typed, an empty one included.
    command.parameters.insert(QStringLiteral("CommandText"), m_commandField->text());
    CommandSender::send(std::move(command));
}
