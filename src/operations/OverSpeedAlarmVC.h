#pragma once

#include "PickerPopup.h"

// The speed above which a device raises its over-speed alarm, or off (row 0). Types 33 and 35 choose from
// 60 to 220 km/h and keep it in their KVD008 record; the other served types from 10 to 200 km/h in their
// KVD007 record. Each list preselects from its own record only.
class OverSpeedAlarmVC : public PickerPopup
{
    Q_OBJECT
public:
    explicit OverSpeedAlarmVC(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    CommandSender::Command command(int chosen) const override;
};
