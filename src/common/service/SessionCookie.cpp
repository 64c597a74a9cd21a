/*
 * Implements the session cookie rule in three steps: accept filters the raw Set-Cookie fields of
 * an answer, capture stores an accepted cookie in settings and puts it on the client, and
 * applyStored copies the stored value back onto a client.
 */
#include "SessionCookie.h"

#include "HelperSettings.h"
#include "ServiceClient.h"
#include "SettingsKeys.h"

namespace {

// A field is refused for any byte below 0x20 or equal to 0x7f (DEL), so a tab, CR or LF inside any
// one field refuses the whole capture.
bool holdsControlCharacter(const QByteArray &field)
{
    return std::any_of(field.begin(), field.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

} // namespace

namespace SessionCookie {

std::optional<QString> accept(const QList<QByteArray> &setCookieFields)
{
    if (setCookieFields.isEmpty())
        return std::nullopt;
    if (std::any_of(setCookieFields.begin(), setCookieFields.end(), holdsControlCharacter))
        return std::nullopt;
    const QString joined = QString::fromUtf8(setCookieFields.join(", "));
    // Fewer than seven characters cannot hold the prefix, and first(7) needs at least seven to be
    // valid.
    if (joined.size() < 7)
        return std::nullopt;
    const QStringView prefix = QStringView(joined).first(7);
    // Only these two spellings pass, so "Asp.Net..." is refused.
    if (prefix != QLatin1String("ASP.NET") && prefix != QLatin1String("asp.net"))
        return std::nullopt;
    return joined;
}

bool capture(const ServiceCall &call, ServiceClient &client)
{
    const std::optional<QString> cookie = accept(call.headerFields("Set-Cookie"));
    if (!cookie)
        return false;
    Helper::saveSettingValue(*cookie, SettingsKeys::kCookie);
    client.setHeader("Cookie", *cookie);
    return true;
}

void applyStored(ServiceClient &client)
{
    client.setHeader("Cookie", Helper::readSettingsByKey(SettingsKeys::kCookie));
}

} // namespace SessionCookie
