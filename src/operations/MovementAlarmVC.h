#pragma once

#include "PickerPopup.h"

// The distance a device may move before it raises its movement alarm (30, 50, 100 or 200 m), or off (0),
// for types 2, 7, 13, 18, 20 and 21.
class MovementAlarmVC : public PickerPopup
{
    Q_OBJECT
public:
    explicit MovementAlarmVC(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    CommandSender::Command command(int chosen) const override;
};
