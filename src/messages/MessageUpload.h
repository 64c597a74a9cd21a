#pragma once

#include "MessageRecords.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The multipart post that sends one message to "server/PushMessage.ashx", built by hand as the service's
// handler expects it: the parts To, From, MsgType, Context and, with file bytes, File (always "temp.png"
// and "image/png", voices included).
namespace MessageUpload {

inline constexpr char kBoundary[] = "a7ck39gko";
inline constexpr char kPath[] = "server/PushMessage.ashx";

// The fixed boundary, or a fresh random one when the fixed one occurs in a value or the file (a part would
// end early there); the fresh one occurs in neither.
QByteArray boundaryFor(const UserMessageQuery &message, const std::optional<QByteArray> &file);

// The body, in one buffer reserved at the file's length plus 512 bytes. A message without text sends
// "(null)" as its Context.
QByteArray body(const UserMessageQuery &message, const std::optional<QByteArray> &file, const QByteArray &boundary);

QByteArray contentType(const QByteArray &boundary);

// Sends the message with its own headers: "Cookie" from "kCookie" (none when no cookie is stored) and the
// "Content-Type"; none of the shared client's default headers goes along, and the client is left as it is.
// The answer is only logged ("returnString: %1"); a transport failure, a status outside 200-299 or the
// deadline logs "pushError:%1" and shows the notice "bad_netword" over noticeView when it is still there.
// done, if given, runs with whether the upload succeeded.
void send(const UserMessageQuery &message, const std::optional<QByteArray> &file, QWidget *noticeView,
          std::function<void(bool succeeded)> done = {});

} // namespace MessageUpload
