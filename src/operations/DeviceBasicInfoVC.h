#pragma once

#include "DeviceInfoVC.h"

// Identity, alarm state, battery, signal and service expiry of the device record.
class DeviceBasicInfoVC : public DeviceInfoVC
{
    Q_OBJECT
public:
    explicit DeviceBasicInfoVC(QWidget *parent = nullptr);

protected:
    QList<DeviceInfoRows::Row> rows() const override { return DeviceInfoRows::basic(deviceDetail().get()); }
};
