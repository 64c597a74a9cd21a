#pragma once

#include "DeviceListRecords.h"

#include <QObject>

// What a screen that opens the device picker adopts, in whichever folder it lives: it receives the
// tapped row. A screen declares it with Q_INTERFACES(DeviceListVCDelegate) and hands itself to the
// picker as its "deviceDelegate".
class DeviceListVCDelegate
{
public:
    virtual ~DeviceListVCDelegate() = default;
    virtual void chooseDevice(const MobileDeviceAndLocation &device) = 0;

    // Sends chooseDevice when delegate adopts the interface; false when it does not (or is gone).
    static bool sendChooseDevice(QObject *delegate, const MobileDeviceAndLocation &device);
};

#define DeviceListVCDelegate_iid "vg.controls.DeviceListVCDelegate"
Q_DECLARE_INTERFACE(DeviceListVCDelegate, DeviceListVCDelegate_iid)
