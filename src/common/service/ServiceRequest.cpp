/*
 * Builds one service request fluently and sends it through a ServiceClient. The builder methods
 * fill a ServiceClient::Request plus an operation name, session mode, activity flag and stale
 * kind. start resolves the address, applies the session mode, and wraps the callback so stale
 * answers are dropped. Staleness uses a counter per kind, stored as a dynamic property on the
 * context object. Each tracked fetch or invalidate increments it, and an answer whose number no
 * longer matches is discarded. fetch hands back every call it keeps; command also judges the
 * answer's "d".
 */
#include "ServiceRequest.h"

#include "ActivityToken.h"
#include "HelperSettings.h"
#include "SessionCookie.h"
#include "SettingsKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>
#include <QVariant>

Q_LOGGING_CATEGORY(lcRequest, "vg.service.request", QtWarningMsg)

namespace {

// The operations whose callers write the path without a leading "/"; every other one has it.
bool withoutLeadingSlash(const QString &name)
{
    static const QSet<QString> names{
        QStringLiteral("Login"),          QStringLiteral("GetDeviceList"),       QStringLiteral("GetODBDeviceList"),
        QStringLiteral("getMobileImage"), QStringLiteral("PopManyQueryMessage"), QStringLiteral("GetUserInfo"),
        QStringLiteral("GetUserList"),    QStringLiteral("GetDeviceTraceDataStr"), QStringLiteral("SaveEDOGData1"),
        QStringLiteral("SearchEDOGData"),
    };
    return names.contains(name);
}

QByteArray generationProperty(const QString &kind)
{
    // For example, kind "GetUserInfo" gives the property "vgRequest:GetUserInfo".
    return "vgRequest:" + kind.toUtf8();
}

quint64 nextGeneration(QObject *context, const QString &kind)
{
    const QByteArray name = generationProperty(kind);
    // An unset property reads as 0, so the first generation is 1. That keeps 0 free to mean "not
    // tracked" in start.
    const quint64 next = context->property(name.constData()).toULongLong() + 1;
    context->setProperty(name.constData(), next);
    return next;
}

} // namespace

ServiceRequest ServiceRequest::operation(const QString &name, const std::optional<QJsonObject> &parameters)
{
    ServiceRequest request;
    request.m_operation = name;
    request.m_request.parameters = parameters;
    return request;
}

ServiceRequest ServiceRequest::address(const QString &url)
{
    ServiceRequest request;
    request.m_request.url = url;
    return request;
}

QString ServiceRequest::operationURL(const QString &name, const ServiceClient &client)
{
    const QString path = QStringLiteral("Server/Mobileservice.asmx/") + name;
    // For example, "GetUserInfo" gives root + "Server/Mobileservice.asmx/GetUserInfo", while any
    // other name gets "/Server/Mobileservice.asmx/...".
    return client.operationURL(withoutLeadingSlash(name) ? path : QLatin1Char('/') + path);
}

ServiceRequest &ServiceRequest::session(Session session)
{
    m_session = session;
    return *this;
}

ServiceRequest &ServiceRequest::bodyEncoding(int encoding)
{
    m_request.bodyEncoding = encoding;
    return *this;
}

ServiceRequest &ServiceRequest::get()
{
    m_request.method = ServiceClient::Request::Get;
    return *this;
}

ServiceRequest &ServiceRequest::rawBody(const QByteArray &body, const QByteArray &contentType)
{
    m_request.rawBody = body;
    m_request.rawContentType = contentType;
    return *this;
}

ServiceRequest &ServiceRequest::header(const QByteArray &name, const QByteArray &value)
{
    // Appended, not replaced; buildRequest sets them in order, so the last value for a name wins.
    m_request.headers.append({name, value});
    return *this;
}

ServiceRequest &ServiceRequest::showsActivity(bool on)
{
    m_activity = on;
    return *this;
}

ServiceRequest &ServiceRequest::maxBytes(qint64 bytes)
{
    m_request.maxBytes = bytes;
    return *this;
}

ServiceRequest &ServiceRequest::deadline(int ms)
{
    m_request.deadlineMs = ms;
    return *this;
}

ServiceRequest &ServiceRequest::kind(const QString &kind)
{
    m_kind = kind;
    return *this;
}

ServiceRequest &ServiceRequest::keepsStale()
{
    m_dropsStale = false;
    return *this;
}

ServiceRequest &ServiceRequest::via(ServiceClient &client)
{
    m_client = &client;
    return *this;
}

QString ServiceRequest::staleKind() const
{
    // Requests share a counter when they share a kind. The kind falls back to the operation name,
    // and then to the full address.
    if (!m_kind.isEmpty())
        return m_kind;
    return m_operation.isEmpty() ? m_request.url : m_operation;
}

void ServiceRequest::invalidate(QObject *context, const QString &kind)
{
    // Increments the counter, so any tracked answer of that kind still in flight is dropped on
    // arrival.
    if (context)
        nextGeneration(context, kind);
}

void ServiceRequest::fetch(QObject *context, std::function<void(const ServiceCall &)> done) const
{
    start(context, m_dropsStale, [done = std::move(done)](ServiceCall &call) { done(call); });
}

void ServiceRequest::command(QObject *context, std::function<void(bool, const ServiceCall &)> done) const
{
    // Commands pass false, so every answer reaches done, however many commands were sent.
    start(context, false, [done = std::move(done)](ServiceCall &call) {
        const bool succeeded = judgeCommand(call);
        done(succeeded, call);
    });
}

bool ServiceRequest::judgeCommand(ServiceCall &call)
{
    if (call.failure != ServiceCall::Failure::None)
        return false;
    // A blank body counts as success.
    if (call.responseBytes.trimmed().isEmpty())
        return true;
    const QJsonDocument document = QJsonDocument::fromJson(call.responseBytes);
    if (!document.isObject() || !document.object().contains(QLatin1String("d"))) {
        call.failure = ServiceCall::Failure::Unreadable;
        call.errorText = QStringLiteral("unreadable answer");
        return false;
    }
    // Only a boolean false refuses: {"d":null} or {"d":0} succeeds, because values of a different
    // type never compare equal.
    if (document.object().value(QLatin1String("d")) == QJsonValue(false)) {
        call.failure = ServiceCall::Failure::Refused;
        call.errorText = QStringLiteral("refused");
        return false;
    }
    return true;
}

void ServiceRequest::start(QObject *context, bool dropsStale, std::function<void(ServiceCall &)> done) const
{
    ServiceClient &client = m_client ? *m_client : ServiceClient::sharedClient();
    ServiceClient::Request request = m_request;
    if (!m_operation.isEmpty())
        request.url = operationURL(m_operation, client);
    // The default here is JSON, unlike the client's own Form default.
    if (!request.bodyEncoding)
        request.bodyEncoding = ServiceClient::Json;

    switch (m_session) {
    case Session::Current:
        break;
    case Session::Stored:
        SessionCookie::applyStored(client);
        break;
    // Both headers are set on the client itself, so they persist for later requests through it. A
    // missing stored cookie removes both.
    case Session::StoredAndSetCookie: {
        const std::optional<QString> cookie = Helper::readSettingsByKey(SettingsKeys::kCookie);
        client.setHeader("Set-Cookie", cookie);
        client.setHeader("Cookie", cookie);
        break;
    }
    case Session::None:
        // Keeps the client's other default headers but strips "Cookie" and "Set-Cookie" from this
        // request.
        request.sessionHeaders = false;
        break;
    case Session::StoredOnly:
        // Sends no default header, only the stored cookie; the origin rule still applies to it. An
        // empty stored value goes out as an empty header, not a removal.
        request.defaultHeaders = false;
        if (const std::optional<QString> cookie = Helper::readSettingsByKey(SettingsKeys::kCookie)) {
            const QByteArray bytes = cookie->toUtf8();
            request.headers.append({"Cookie", bytes.isNull() ? QByteArray("") : bytes});
        }
        break;
    }

    const QString kind = staleKind();
    // Generation 0 marks an untracked request: stale dropping is off, or there is no context to
    // hold the counter.
    const quint64 generation = dropsStale && context ? nextGeneration(context, kind) : 0;
    std::shared_ptr<ActivityToken> activity = m_activity ? ActivityToken::begin() : nullptr;
    const QPointer<QObject> guard(context);
    auto finished = [guard, kind, generation, activity, done = std::move(done)](const ServiceCall &answer) {
        if (activity)
            activity->end();
        // Only a newer request or an invalidate of the same kind on the same context changes the
        // counter.
        if (generation && guard
            && guard->property(generationProperty(kind).constData()).toULongLong() != generation) {
            qCDebug(lcRequest) << "stale answer dropped";
            return;
        }
        // A mutable copy lets command's judgment record Unreadable or Refused in the call handed
        // to done.
        ServiceCall call = answer;
        done(call);
    };
    // Both outcomes take the same path, because the failure and its text already travel in the
    // call.
    client.send(
        request, context, [finished](const ServiceCall &call, const QByteArray &) { finished(call); },
        [finished](const ServiceCall &call, const QString &) { finished(call); });
}
