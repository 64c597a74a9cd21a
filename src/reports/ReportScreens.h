#pragma once

// Registers the report screens with the screen factory: the OBD dashboard ("VehicleOBDVC", "deviceInfo"),
// its data list ("DeviceOBDVC", "serialNumber"), the drive records ("DriveRecordVC", "serialNumber"), the
// journey statistics ("JourneyStatisticsVC", "deviceDetail"), the SIM history ("MobileCartHistoreVC",
// "telPhoneNum"), the OBD device list ("OBDDeviceListVC") and the vehicle model sheet and chooser
// ("VehicleModelVC", "VehicleModelSettingVC", "deviceDetail").
// Also the examination ("VehicleExamineVC", "serialNumber").
void registerReportScreens();
