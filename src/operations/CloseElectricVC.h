#pragma once

#include "ElectricPopup.h"

// Cuts the vehicle's power circuit; the network activity indicator shows while the command runs.
class CloseElectricVC : public ElectricPopup
{
    Q_OBJECT
public:
    explicit CloseElectricVC(QWidget *parent = nullptr);
    void closeElectric() { done(); }
};
