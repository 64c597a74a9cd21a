#pragma once

#include "DeviceInfoVC.h"

// The last position fix of the device record.
class DeviceLocationInfoVC : public DeviceInfoVC
{
    Q_OBJECT
public:
    explicit DeviceLocationInfoVC(QWidget *parent = nullptr);

protected:
    QList<DeviceInfoRows::Row> rows() const override { return DeviceInfoRows::location(deviceDetail().get()); }
};
