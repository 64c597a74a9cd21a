/*
 * Power-cut popup: ElectricPopup with the "KVD008ElectricClose" command.
 */
#include "CloseElectricVC.h"

CloseElectricVC::CloseElectricVC(QWidget *parent)
    : ElectricPopup({QStringLiteral("close_electric"), QStringLiteral("close"), QStringLiteral("KVD008ElectricClose"), true},
                    parent)
{
}
