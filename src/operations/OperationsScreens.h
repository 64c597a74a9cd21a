#pragma once

// Registers the device menu ("DeviceDetailVC", arguments "style": int, always grouped, and "deviceInfo": a
// MobileDeviceAndLocation, absent for the stored current device) and the OBD security settings
// ("SecuritySettingVC", argument "deviceInfo", absent when there is no stored current device) with the
// screen factory.
void registerOperationsScreens();
