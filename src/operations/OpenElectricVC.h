#pragma once

#include "ElectricPopup.h"

// Restores the vehicle's power circuit.
class OpenElectricVC : public ElectricPopup
{
    Q_OBJECT
public:
    explicit OpenElectricVC(QWidget *parent = nullptr);
    void openElectric() { done(); }
};
