/*
 * The base table under the gps_info header, with the location rows.
 */
#include "DeviceLocationInfoVC.h"

DeviceLocationInfoVC::DeviceLocationInfoVC(QWidget *parent)
    : DeviceInfoVC(QStringLiteral("gps_info"), parent)
{
    setObjectName(QStringLiteral("DeviceLocationInfoVC"));
}
