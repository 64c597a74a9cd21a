#pragma once

#include <QString>

#include <functional>
#include <optional>

// Arming and disarming a device's fence, as the tracking screen and the geofence screen both do it: the
// command goes out with the stored session, and every outcome ends in the alert "prompt" with "success" or
// "failure". The answer is judged as a device command; it is handled even when the screen that sent it has
// gone (the alert still tells the user what became of the command).
namespace GeofenceCommand {

// Sends "SheFang" with width metres (arm) or "CheFang" with 0 (disarm); done runs before the alert shows.
void send(bool arm, const QString &serialNumber, int width, std::function<void(bool succeeded)> done = {});

// The radius typed into a field: a whole number of metres from 1 to 2^31-1 (the 32-bit limit of "width"),
// blanks around it allowed. None for anything else: blank, 0, negative, a fraction, a unit, beyond the limit.
std::optional<int> radiusFromText(const QString &text);

} // namespace GeofenceCommand
