#pragma once

#include <QString>

#include <functional>
#include <optional>

// Arming and disarming a device's fence, as the tracking screen and the geofence screen both do it: the
// command goes out with the stored session, and every outcome ends in the alert "prompt" with "success" or
// "failure". The answer is judged as a device command; it is handled even when the screen that sent it has
// gone (the alert still tells the user what became of the command).
namespace GeofenceCommand {

inline constexpr int kMaxRadius = 2147483647;   // the 32-bit limit of "width"

// Sends "SheFang" with width metres (arm) or "CheFang" with 0 (disarm); done runs before the alert shows.
void send(bool arm, const QString &serialNumber, int width, std::function<void(bool succeeded)> done = {});

// The radius typed into a field, read leniently: leading blanks, an optional sign, the leading digits
// (" 75 m" is 75). A blank field gives 0, as the fence screen always sent it; anything else must come
// to 1 .. kMaxRadius, else none.
std::optional<int> radiusFromText(const QString &text);

} // namespace GeofenceCommand
