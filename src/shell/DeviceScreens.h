#pragma once

// Registers the home screen and the device list with the screen factory; main calls it once, in any
// order with the other folders' registrations. Their arguments are those of the screen table.
void registerDeviceScreens();
