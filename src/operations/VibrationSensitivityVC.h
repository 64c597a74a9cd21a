#pragma once

#include "PickerPopup.h"

// A device's vibration sensitivity, 1 to 5, for types 33 and 35.
class VibrationSensitivityVC : public PickerPopup
{
    Q_OBJECT
public:
    explicit VibrationSensitivityVC(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    CommandSender::Command command(int chosen) const override;
};
