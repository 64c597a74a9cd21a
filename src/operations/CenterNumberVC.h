#pragma once

#include "CommandPopup.h"

// Sets a device's centre number: types 3, 6, 33 and 35 through "KVD008SetCenter" (written back into the
// record), type 4 through "QuenloSetCenterNo" (the record has no field for it). Other types close without
// a request. A number that is not one stays in the open popup with a notice.
class CenterNumberVC : public CommandPopup
{
    Q_OBJECT
public:
    explicit CenterNumberVC(QWidget *parent = nullptr);

    QLineEdit *centerNumberText() const { return m_centerNumberText; }

    void done() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void doCenterNumberFor008(const QString &number);
    void doCenterNumberFor006(const QString &number);

    QLineEdit *m_centerNumberText;
};
