/*
 * Builds and posts the multipart/form-data body of one message by hand. boundaryFor() must run
 * first. Its result feeds both body() and contentType(), so the delimiter in the header matches
 * the one in the bytes. send() does this in order and reports the outcome through a log line, an
 * optional notice and the done callback.
 */
#include "MessageUpload.h"

#include "HelperViews.h"
#include "MessagesLogging.h"
#include "ServiceClient.h"
#include "ServiceRequest.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QWidget>

namespace MessageUpload {

namespace {

QByteArray fieldText(const QJsonValue &value)
{
    return ValueKinds::display(value).toUtf8();
}

// What the phone's formatting wrote for a missing text.
QByteArray contextText(const UserMessageQuery &message)
{
    // Only Context falls back to "(null)"; To and From send whatever ValueKinds::display gives.
    return ValueKinds::hasValue(message.context) ? fieldText(message.context) : QByteArray("(null)");
}

bool occursIn(const QByteArray &boundary, const UserMessageQuery &message, const std::optional<QByteArray> &file)
{
    // MsgType is not checked: it goes out as a decimal number, which cannot hold a boundary that
    // begins with letters.
    for (const QJsonValue *value : {&message.to, &message.from, &message.context}) {
        if (fieldText(*value).contains(boundary))
            return true;
    }
    return file && file->contains(boundary);
}

QByteArray randomBoundary()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // 16 system-random bytes as hex give "vg" followed by 32 hex digits, 34 characters in all.
    return "vg" + QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex();
}

void appendPart(QByteArray &out, const QByteArray &boundary, const char *name, const QByteArray &value, bool first)
{
    // Later parts start with CRLF, because in multipart that CRLF belongs to the delimiter and not
    // to the previous value.
    out += first ? "--" : "\r\n--";
    out += boundary;
    out += "\r\nContent-Disposition: form-data; name=\"";
    out += name;
    out += "\"\r\n\r\n";
    out += value;
}

} // namespace

QByteArray boundaryFor(const UserMessageQuery &message, const std::optional<QByteArray> &file)
{
    QByteArray boundary(kBoundary);
    // The check runs again on each new random boundary, so the loop ends only on one that occurs
    // in no value.
    while (occursIn(boundary, message, file))
        boundary = randomBoundary();
    return boundary;
}

QByteArray contentType(const QByteArray &boundary)
{
    return "multipart/form-data; boundary=" + boundary;
}

QByteArray body(const UserMessageQuery &message, const std::optional<QByteArray> &file, const QByteArray &boundary)
{
    QByteArray out;
    // The 512 bytes cover the part headers; long text values may make the buffer grow.
    out.reserve((file ? file->size() : 0) + 512);
    // With the fixed boundary the body begins "--a7ck39gko\r\nContent-Disposition: form-data;
    // name=\"To\"\r\n\r\n" followed by the To text.
    appendPart(out, boundary, "To", fieldText(message.to), true);
    appendPart(out, boundary, "From", fieldText(message.from), false);
    appendPart(out, boundary, "MsgType", QByteArray::number(ValueKinds::integer(message.msgType)), false);
    appendPart(out, boundary, "Context", contextText(message), false);
    if (file) {
        out += "\r\n--";
        out += boundary;
        out += "\r\nContent-Disposition: form-data; name=\"File\";filename=\"temp.png\"\r\nContent-Type: image/png\r\n\r\n";
        out += *file;
    }
    // The closing delimiter ends in "--" and a final CRLF.
    out += "\r\n--";
    out += boundary;
    out += "--\r\n";
    return out;
}

void send(const UserMessageQuery &message, const std::optional<QByteArray> &file, QWidget *noticeView,
          std::function<void(bool succeeded)> done)
{
    const QByteArray boundary = boundaryFor(message, file);
    // QPointer turns null if the widget is deleted before the answer arrives, so the notice is
    // skipped then.
    const QPointer<QWidget> view(noticeView);
    // The application as context: the answer is logged even after the conversation has closed.
    ServiceRequest::address(ServiceClient::sharedClient().operationURL(QString::fromLatin1(kPath)))
        .rawBody(body(message, file, boundary), contentType(boundary))
        .session(ServiceRequest::Session::StoredOnly)
        .keepsStale()
        .fetch(QCoreApplication::instance(), [view, done = std::move(done)](const ServiceCall &call) {
            // Only a call with no failure of any kind counts as success.
            const bool succeeded = call.failure == ServiceCall::Failure::None;
            if (succeeded) {
                qCDebug(lcMessages).noquote() << QStringLiteral("returnString: %1").arg(QString::fromUtf8(call.responseBytes));
            } else {
                qCWarning(lcMessages).noquote() << QStringLiteral("pushError:%1").arg(call.errorText);
                if (view)
                    Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), view);
            }
            // done is checked because the default argument is empty.
            if (done)
                done(succeeded);
        });
}

} // namespace MessageUpload
