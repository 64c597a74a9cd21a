#pragma once

#include "CommandPopup.h"

// Switches a device's radar on or off. Two action buttons instead of cancel and done; the popup stays open
// after sending, so each tap sends again. No gate by type id, nothing shown or written back.
class KVD606RadarVC : public CommandPopup
{
    Q_OBJECT
public:
    static constexpr int kOpenTag = 100;
    static constexpr int kCloseTag = 101;

    explicit KVD606RadarVC(QWidget *parent = nullptr);

    QPushButton *openBtn() const { return doneBtn(); }
    QPushButton *closeBtn() const { return cancelBtn(); }

    // The buttons' action: on for the open button's tag, off for any other.
    void openOrCloseRadar(int senderTag);
    // isOpen is "True" or "False".
    void kvd606Radar(const QString &isOpen);

    void cancel() override { openOrCloseRadar(kCloseTag); }
    void done() override { openOrCloseRadar(kOpenTag); }

protected:
    void viewDidLoad() override;
};
