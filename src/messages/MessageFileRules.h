#pragma once

#include "MessageRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Which message files are fetched and which fetched bytes are kept.
namespace MessageFileRules {

// A file from the service is never larger than this; a bigger answer fails while it arrives.
inline constexpr qint64 kMaxFileBytes = 20LL << 20;

// The name of the message's file in the message folder: the last "/"-separated part of its url; none when
// the folder would refuse it (empty, ".", "..", a separator or NUL).
std::optional<QString> fileName(const UserMessageQuery &message);

// An absolute http(s) address. The user's own messages name a picture by id or a voice by file address:
// neither is fetched.
bool isFetchable(const QString &url);

// A picture that decodes (decodes it: call it off the main thread for large bytes).
bool isUsablePicture(const QByteArray &bytes);
// Not empty, and not a text or HTML page (an error page answered with status 200).
bool isUsableVoice(const QByteArray &bytes);

} // namespace MessageFileRules
