#pragma once

// Registers the home screen ("MainMenuVC") and the device list ("DeviceListVC") with the screen factory,
// and placeholders for the screens they open that no one has registered yet. main calls it once; a
// later real registration under the same name replaces a placeholder.
//
// Arguments: "DeviceListVC" takes "selectType" (int), "deviceDelegate" (QObject *), "isDeviceDetail" and
// "isSIMBalance" (bool). The screens they open are asked for with: "DeviceDetailVC" {"style": 1,
// "deviceInfo": MobileDeviceAndLocation, absent for none}, "SecuritySettingVC" and "VehicleOBDVC"
// {"deviceInfo"}, "MobileCartHistoreVC" {"telPhoneNum"}, "OnlineTrackVC" {"currentModel": 0,
// "isShowTrack": false}, "CloudDogTV" {"isCloudDog": true}, "SettingVC" {"style": 1}, "UsersVC", "MoreAppVC".
void registerDeviceScreens();
