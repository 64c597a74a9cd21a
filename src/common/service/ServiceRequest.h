#pragma once

#include "ServiceCall.h"
#include "ServiceClient.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

// One request to the service, described where it is sent and judged as it comes back:
//
//     ServiceRequest::operation(QStringLiteral("GetUserInfo"), parameters)
//         .showsActivity()
//         .read(this, &Tool::readUserInfoFromJson, [this](const auto &result) { ... });
//
// The body goes out as JSON unless the request says otherwise; nobody changes the shared client's encoding.
// A read hands over the reader's value or a typed failure, and drops an answer older than the newest of its
// kind on the same context; a device command hands over every outcome. An answer whose context is gone is
// dropped in both cases.
class ServiceRequest
{
public:
    enum class Session {
        Current,              // whatever "Cookie" the client holds
        Stored,               // "Cookie" set from "kCookie" first
        StoredAndSetCookie,   // besides, the same text as a "Set-Cookie" request header, which stays
        None,                 // no session header at all
        // Its own "Cookie" from "kCookie" (none when none is stored) and none of the client's default
        // headers; the client is left as it is.
        StoredOnly,
    };

    template<typename T>
    struct Result
    {
        std::optional<T> value;   // set exactly when ok()
        ServiceCall call;

        bool ok() const { return call.failure == ServiceCall::Failure::None; }
        ServiceCall::Failure failure() const { return call.failure; }
    };

    // An operation below "Server/Mobileservice.asmx/", addressed as the service's own callers write it.
    static ServiceRequest operation(const QString &name, const std::optional<QJsonObject> &parameters = std::nullopt);
    // An absolute address (message files, brand pictures, the message upload).
    static ServiceRequest address(const QString &url);

    // The address of an operation: the service root, then the path, with the leading "/" that most callers
    // write (two slashes on the wire as built; see the client).
    static QString operationURL(const QString &name, const ServiceClient &client = ServiceClient::sharedClient());

    ServiceRequest &session(Session session);
    ServiceRequest &bodyEncoding(int encoding);
    ServiceRequest &get();
    ServiceRequest &rawBody(const QByteArray &body, const QByteArray &contentType);
    // A header of this request alone (the map search's User-Agent), over a default one of that name.
    ServiceRequest &header(const QByteArray &name, const QByteArray &value);
    ServiceRequest &showsActivity(bool on = true);
    ServiceRequest &maxBytes(qint64 bytes);
    ServiceRequest &deadline(int ms);
    // What "newest of its kind" compares; the operation or address unless set.
    ServiceRequest &kind(const QString &kind);
    // A read that applies every answer, however old.
    ServiceRequest &keepsStale();
    ServiceRequest &via(ServiceClient &client);

    // Reader: takes the answer text (QString), its bytes (QByteArray) or the whole ServiceCall. A reader that
    // returns std::optional marks the answer unreadable with nullopt. Done: void(const Result<T> &).
    template<typename Reader, typename Done>
    void read(QObject *context, Reader reader, Done done) const;

    // The exchange alone: done runs with the call, whose failure says whether it succeeded.
    void fetch(QObject *context, std::function<void(const ServiceCall &call)> done) const;

    // A device command. It failed when the transport failed, the status is outside 200-299, "d" is false, or
    // a non-empty body is not a JSON object with "d"; anything else (an empty body, "d" null) succeeded.
    void command(QObject *context, std::function<void(bool succeeded, const ServiceCall &call)> done) const;

    // Makes the reads of that kind under way on context stale.
    static void invalidate(QObject *context, const QString &kind);
    // The command rule on a finished call; a failed one gets its failure kind set.
    static bool judgeCommand(ServiceCall &call);

private:
    ServiceRequest() = default;

    template<typename Reader>
    static auto readValue(Reader &reader, const ServiceCall &call);

    void start(QObject *context, bool dropsStale, std::function<void(ServiceCall &call)> done) const;
    QString staleKind() const;

    ServiceClient *m_client = nullptr;
    QString m_operation;
    ServiceClient::Request m_request;
    Session m_session = Session::Stored;
    bool m_activity = false;
    bool m_dropsStale = true;
    QString m_kind;
};

template<typename Reader>
auto ServiceRequest::readValue(Reader &reader, const ServiceCall &call)
{
    if constexpr (std::is_invocable_v<Reader &, const QString &>)
        return reader(call.responseText());
    else if constexpr (std::is_invocable_v<Reader &, const QByteArray &>)
        return reader(call.responseBytes);
    else
        return reader(call);
}

namespace ServiceRequestDetail {
template<typename T>
struct Unwrap
{
    using type = T;
    static constexpr bool optional = false;
};
template<typename T>
struct Unwrap<std::optional<T>>
{
    using type = T;
    static constexpr bool optional = true;
};
} // namespace ServiceRequestDetail

template<typename Reader, typename Done>
void ServiceRequest::read(QObject *context, Reader reader, Done done) const
{
    start(context, m_dropsStale, [reader = std::move(reader), done = std::move(done)](ServiceCall &call) mutable {
        using Raw = std::decay_t<decltype(readValue(reader, call))>;
        using Unwrap = ServiceRequestDetail::Unwrap<Raw>;
        Result<typename Unwrap::type> result;
        if (call.failure == ServiceCall::Failure::None) {
            if constexpr (Unwrap::optional) {
                result.value = readValue(reader, call);
                if (!result.value) {
                    call.failure = ServiceCall::Failure::Unreadable;
                    call.errorText = QStringLiteral("unreadable answer");
                }
            } else {
                result.value = readValue(reader, call);
            }
        }
        result.call = std::move(call);
        done(result);
    });
}
