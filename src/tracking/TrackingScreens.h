#pragma once

// Registers the tracking screen ("OnlineTrackVC", arguments "currentModel": int, 0 live or 1 replay, and
// "isShowTrack": bool) and the geofence screen ("ElectricRailVC", argument "deviceInfo": a
// MobileDeviceAndLocation, absent for none) with the screen factory.
void registerTrackingScreens();
