#pragma once

#include "DeviceListRecords.h"

#include <QMetaObject>
#include <QObject>

// What a screen that opens the device picker adopts: it receives the tapped row. A screen declares it with
// Q_INTERFACES(DeviceListVCDelegate). A screen that cannot include this header (another subsystem opening
// the picker through the screen factory) answers just as well with an invokable
// chooseDevice(MobileDeviceAndLocation).
class DeviceListVCDelegate
{
public:
    virtual ~DeviceListVCDelegate() = default;
    virtual void chooseDevice(const MobileDeviceAndLocation &device) = 0;

    // Whether delegate answers chooseDevice, in either form.
    static bool answersChooseDevice(const QObject *delegate);
    // Sends chooseDevice when delegate answers it; false when it does not.
    static bool sendChooseDevice(QObject *delegate, const MobileDeviceAndLocation &device);
};

#define DeviceListVCDelegate_iid "vg.shell.DeviceListVCDelegate"
Q_DECLARE_INTERFACE(DeviceListVCDelegate, DeviceListVCDelegate_iid)
