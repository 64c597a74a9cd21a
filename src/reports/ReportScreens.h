#pragma once

// Registers the report screens with the screen factory: the OBD dashboard ("VehicleOBDVC", "deviceInfo"),
// its data list ("DeviceOBDVC", "serialNumber"), the drive records ("DriveRecordVC", "serialNumber"), the
// journey statistics ("JourneyStatisticsVC", "deviceDetail"), the SIM history ("MobileCartHistoreVC",
// "telPhoneNum") and the OBD device list ("OBDDeviceListVC").
// Also the examination ("VehicleExamineVC", "serialNumber").
void registerReportScreens();
