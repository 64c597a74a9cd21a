#pragma once

#include "ServiceCall.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ServiceClient;

// The session cookie that a login answer hands out and every later request carries.
namespace SessionCookie {

// The cookie text to keep from the answer's Set-Cookie fields, or nullopt when the capture is refused:
// no field, a field with a control character, or a joined text that does not start with
// exactly "ASP.NET" or "asp.net". Several fields are joined with ", ".
std::optional<QString> accept(const QList<QByteArray> &setCookieFields);

// Applies the capture rule to a login answer: an accepted cookie is stored under "kCookie" and becomes the
// client's "Cookie" header; otherwise nothing changes. True when a cookie was taken.
bool capture(const ServiceCall &call, ServiceClient &client);

// Sets the client's "Cookie" header from the stored "kCookie" (removed when none is stored).
void applyStored(ServiceClient &client);

} // namespace SessionCookie
