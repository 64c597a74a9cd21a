#pragma once

#include <QString>

#include <optional>

// "SaveAppleToken": registers this installation's push token with the session, or a single blank to
// stop pushes to it (logout).
namespace DeviceTokenUpload {

// "<token>_KVD_brenmark_<version>_PRO", or " " without a token.
QString tokenText(const std::optional<QString> &token);

// Sends the token with the stored session cookie. The answer is only logged; it is awaited by the shared
// client, so the request outlives the screen that sent it.
void uploadDeviceToken(const std::optional<QString> &token);

} // namespace DeviceTokenUpload
