/*
 * A password popup whose title, done label, operation and activity flag come from the Feature its
 * subclass passes in. Done sends the typed password as the Password parameter for the popup's
 * serial number, then dismisses the popup.
 */
#include "ElectricPopup.h"

#include "CommandSender.h"
#include "Texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ElectricPopup::ElectricPopup(const Feature &feature, QWidget *parent)
    : CommandPopup(parent)
    , m_feature(feature)
    , m_psdText(addTextField(Texts::text(QStringLiteral("password")), Texts::text(QStringLiteral("please_input_password"))))
{
    m_psdText->setObjectName(QStringLiteral("psdText"));
    m_psdText->setEchoMode(QLineEdit::Password);
}

void ElectricPopup::viewDidLoad()
{
    // The title is the feature's title text followed by the "setting" text.
    titleLabel()->setText(Texts::text(m_feature.titleKey) + Texts::text(QStringLiteral("setting")));
    cancelBtn()->setText(Texts::text(QStringLiteral("cancel")));
    doneBtn()->setText(Texts::text(m_feature.doneKey));
}

void ElectricPopup::done()
{
    CommandSender::Command command;
    command.operation = m_feature.operation;
    command.serialNumber = serialNumber();
    command.parameters.insert(QStringLiteral("Password"), m_psdText->text());
    command.showsActivity = m_feature.showsActivity;
    CommandSender::send(std::move(command));
    dismissView();
}
