/*
 * A DeviceInfoVC screen built with the "device_info" key.
 */
#include "DeviceBasicInfoVC.h"

DeviceBasicInfoVC::DeviceBasicInfoVC(QWidget *parent)
    : DeviceInfoVC(QStringLiteral("device_info"), parent)
{
    setObjectName(QStringLiteral("DeviceBasicInfoVC"));
}
