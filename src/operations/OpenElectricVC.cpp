/*
 * Supplies ElectricPopup with the open texts and the KVD008ElectricOpen operation.
 */
#include "OpenElectricVC.h"

OpenElectricVC::OpenElectricVC(QWidget *parent)
    : ElectricPopup({QStringLiteral("open_electric"), QStringLiteral("open"), QStringLiteral("KVD008ElectricOpen"), false},
                    parent)
{
}
