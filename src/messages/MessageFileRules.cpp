/*
 * Stateless checks that decide a message file's local name, whether its address may be fetched,
 * and whether fetched bytes are kept as a picture or a voice.
 */
#include "MessageFileRules.h"

#include "MessageFolder.h"
#include "ValueKinds.h"

#include <QImage>
#include <QUrl>

#include <algorithm>

namespace MessageFileRules {

std::optional<QString> fileName(const UserMessageQuery &message)
{
    const QString url = ValueKinds::display(message.url);
    const QString name = url.section(QLatin1Char('/'), -1);
    if (!MessageFolder::isAcceptableName(name))
        return std::nullopt;
    return name;
}

bool isFetchable(const QString &url)
{
    // StrictMode makes a malformed address invalid instead of letting QUrl correct it.
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isUsablePicture(const QByteArray &bytes)
{
    return !QImage::fromData(bytes).isNull();
}

bool isUsableVoice(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    // Only the first 512 bytes are inspected, trimmed and lower-cased, so markup prefixes match
    // whatever their case or leading white space.
    const QByteArray head = bytes.left(512).trimmed().toLower();
    if (head.startsWith("<!doctype") || head.startsWith("<html") || head.startsWith("<?xml") || head.startsWith("{")
        || head.startsWith("["))
        return false;
    // A page of plain text: every byte printable or white space.
    return !std::all_of(head.begin(), head.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == '\t' || u == '\n' || u == '\r' || (u >= 0x20 && u < 0x7f);
    });
}

} // namespace MessageFileRules
