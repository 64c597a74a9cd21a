#pragma once

#include "CommandPopup.h"

// Sends the typed text of a sound command to a device of type 2, 13, 18 or 20; for any other type done
// does nothing and the popup stays. Nothing is written back.
class SendSoundCommandVC : public CommandPopup
{
    Q_OBJECT
public:
    explicit SendSoundCommandVC(QWidget *parent = nullptr);

    QLineEdit *commandField() const { return m_commandField; }

    static bool servesType(int typeId);

    void done() override;
    void sendCommandFor007();

protected:
    void viewDidLoad() override;

private:
    QLineEdit *m_commandField;
};
