#pragma once

#include "CommandPopup.h"

// Sets a device's listen number: types 3 and 6 as the fourth KVD008 phone number (numbers 1 to 3 go back as
// the record holds them, with the device command password), type 4 through "QuenloSetListen", type 33
// through "KVD008SetListenNumber". The record changes only after the device accepted. Other types close
// without a request.
class ListenNumberVC : public CommandPopup
{
    Q_OBJECT
public:
    explicit ListenNumberVC(QWidget *parent = nullptr);

    QLineEdit *phoneNumberText() const { return m_phoneNumberText; }

    void done() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // False when nothing could be sent (no password); the popup then stays.
    bool listenNumberFor008(const QString &number);
    void listenNumberFor006(const QString &number);
    void listenNumberFor201A(const QString &number);

    QLineEdit *m_phoneNumberText;
};
