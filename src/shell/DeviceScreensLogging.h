#pragma once

#include <QLoggingCategory>

// The home screen (banners, current device, SIM balance, logout) and the device list.
Q_DECLARE_LOGGING_CATEGORY(lcHome)
Q_DECLARE_LOGGING_CATEGORY(lcDeviceList)
