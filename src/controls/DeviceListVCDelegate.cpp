/*
 * Delivers a chosen device to a screen that adopts the DeviceListVCDelegate interface.
 */
#include "DeviceListVCDelegate.h"

bool DeviceListVCDelegate::sendChooseDevice(QObject *delegate, const MobileDeviceAndLocation &device)
{
    // qobject_cast gives null for a null or non-adopting delegate, so either reports false.
    auto *typed = qobject_cast<DeviceListVCDelegate *>(delegate);
    if (!typed)
        return false;
    typed->chooseDevice(device);
    return true;
}
