/*
 * Sends requests through one QNetworkAccessManager and turns each reply into a ServiceCall. send
 * builds the request, attaches a DownloadGuard for the deadline and size cap, and counts the
 * request in flight. Building adds the default headers, adds session headers only for the
 * service's origin, and encodes the body. finish runs on the reply's finished signal. It
 * classifies the outcome and calls success or failure only while the context object still exists.
 * Default headers, body encoding, service root, time-outs and caps are client state that every
 * build reads.
 */
#include "ServiceClient.h"

#include "AppConfig.h"
#include "DownloadGuard.h"
#include "NoCookieJar.h"
#include "RequestBody.h"

#include <QLoggingCategory>
#include <QNetworkReply>

Q_LOGGING_CATEGORY(lcService, "vg.service", QtWarningMsg)

namespace {

bool isSessionHeader(const QByteArray &name)
{
    return name.compare("Cookie", Qt::CaseInsensitive) == 0 || name.compare("Set-Cookie", Qt::CaseInsensitive) == 0;
}

int defaultPort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Only the operation name reaches the log: addresses may carry credentials in other places.
QString operationName(const QUrl &url)
{
    // Takes the last path segment; for example, ".../Mobileservice.asmx/GetUserInfo" gives
    // "GetUserInfo". path() excludes the query.
    return url.path().section(QLatin1Char('/'), -1);
}

} // namespace

ServiceClient &ServiceClient::sharedClient()
{
    // Created on first use and never deleted; its base URL is read from the configuration at that
    // moment.
    static ServiceClient *client = new ServiceClient(QUrl(AppConfig::runtime().serviceRoot));
    return *client;
}

ServiceClient::ServiceClient(const QUrl &baseUrl, QObject *parent)
    : QObject(parent)
    , m_baseUrl(baseUrl)
{
    // With this jar, cookies travel only in the headers the client sets itself.
    m_manager.setCookieJar(new NoCookieJar(&m_manager));
    m_manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    setHeader("Accept", QStringLiteral("application/json"));
}

void ServiceClient::setHeader(const QByteArray &name, const std::optional<QString> &value)
{
    // Names match case-insensitively, so setting "accept" replaces the "Accept" entry while
    // keeping its first spelling.
    const auto existing = std::find_if(m_headers.begin(), m_headers.end(), [&](const auto &entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!value) {
        if (existing != m_headers.end())
            m_headers.erase(existing);
        return;
    }
    if (existing != m_headers.end())
        existing->second = *value;
    else
        m_headers.append({name, *value});
}

std::optional<QString> ServiceClient::header(const QByteArray &name) const
{
    for (const auto &[key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void ServiceClient::setBodyEncoding(int encoding)
{
    // A value outside the three encodings is ignored, and the previous encoding stays.
    if (encoding >= Form && encoding <= PropertyList)
        m_bodyEncoding = encoding;
}

void ServiceClient::setServiceRoot(const QString &root)
{
    m_serviceRoot = root;
}

QString ServiceClient::serviceRoot() const
{
    // Without an override, the configuration is read on every call, so a later configuration
    // change takes effect.
    return m_serviceRoot.value_or(AppConfig::runtime().serviceRoot);
}

void ServiceClient::setTransferTimeouts(int normalMs, int traceMs)
{
    m_transferTimeoutMs = normalMs;
    m_traceTransferTimeoutMs = traceMs;
}

void ServiceClient::setAnswerCaps(qint64 normalBytes, qint64 traceBytes)
{
    m_maxAnswerBytes = normalBytes;
    m_maxTraceAnswerBytes = traceBytes;
}

QString ServiceClient::operationURL(const QString &path) const
{
    // Joined as plain text with no slash handling, so the caller's path decides the separator.
    return serviceRoot() + path;
}

bool ServiceClient::sameOriginAsService(const QUrl &url) const
{
    const QUrl root(serviceRoot());
    // When the root is not a valid URL, no address counts as the service's origin, and session
    // headers are never sent.
    return root.isValid() && url.scheme().compare(root.scheme(), Qt::CaseInsensitive) == 0
           && url.host().compare(root.host(), Qt::CaseInsensitive) == 0 && defaultPort(url) == defaultPort(root);
}

QNetworkRequest ServiceClient::buildRequest(const QString &url, const std::optional<QJsonObject> &parameters,
                                            QByteArray *body) const
{
    // Uses every other Request default, including POST and the client's body encoding.
    Request request;
    request.url = url;
    request.parameters = parameters;
    return buildRequest(request, body);
}

bool ServiceClient::isTrace(const QUrl &url) const
{
    return operationName(url) == QLatin1String("GetDeviceTraceDataStr");
}

QNetworkRequest ServiceClient::buildRequest(const Request &options, QByteArray *body) const
{
    QNetworkRequest request{QUrl(options.url)};
    // Session headers need both the request's consent and the service's origin, because other
    // hosts must not receive the session.
    const bool sessionAllowed = options.sessionHeaders && sameOriginAsService(request.url());
    for (const auto &[name, value] : m_headers) {
        // With defaultHeaders off, every client header is skipped, including Accept and the
        // session ones.
        if (!options.defaultHeaders || (isSessionHeader(name) && !sessionAllowed))
            continue;
        // A null QByteArray would remove the header; an empty text must go out as an empty header.
        QByteArray bytes = value.toUtf8();
        request.setRawHeader(name, bytes.isNull() ? QByteArray("") : bytes);
    }
    // These come after the defaults, so setRawHeader replaces a default header of the same name.
    // Session headers among them still obey the origin rule.
    for (const auto &[name, value] : options.headers) {
        if (!isSessionHeader(name) || sessionAllowed)
            request.setRawHeader(name, value);
    }
    body->clear();
    // A raw body takes precedence over parameters and brings its own content type.
    if (options.rawBody) {
        request.setRawHeader("Content-Type", options.rawContentType);
        *body = *options.rawBody;
    } else if (options.method == Request::Post) {
        // A POST without parameters keeps this type and an empty body; parameters replace it
        // below.
        request.setRawHeader("Content-Type", "application/json; charset=utf8");
    }
    if (options.parameters && !options.rawBody) {
        // The request's encoding wins over the client's. A value that matches none of the cases
        // writes no body.
        switch (options.bodyEncoding.value_or(m_bodyEncoding)) {
        case Json:
            request.setRawHeader("Content-Type", "application/json; charset=utf-8");
            *body = RequestBody::json(*options.parameters);
            break;
        case Form:
            request.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
            *body = RequestBody::form(*options.parameters);
            break;
        case PropertyList:
            request.setRawHeader("Content-Type", "application/x-plist; charset=utf-8");
            *body = RequestBody::propertyList(*options.parameters);
            break;
        }
    }
    // The same value serves as the inactivity time-out here and as the guard's total deadline in
    // limits().
    request.setTransferTimeout(isTrace(request.url()) ? m_traceTransferTimeoutMs : m_transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

void ServiceClient::postURL(const QString &url, const std::optional<QJsonObject> &parameters, QObject *context,
                            Success success, Failure failure)
{
    Request request;
    request.url = url;
    request.parameters = parameters;
    send(request, context, std::move(success), std::move(failure));
}

void ServiceClient::send(const Request &options, QObject *context, Success success, Failure failure)
{
    QByteArray body;
    const QNetworkRequest request = buildRequest(options, &body);
    qCDebug(lcService) << (options.method == Request::Get ? "get" : "post") << operationName(request.url());
    // A GET sends no body, even when one was built.
    QNetworkReply *reply = options.method == Request::Get ? m_manager.get(request) : m_manager.post(request, body);
    // The inactivity time-out alone lets a trickle run for ever, and readAll() alone lets an endless answer
    // fill the memory: the guard's total deadline and size cap end both.
    DownloadGuard *guard = DownloadGuard::attach(reply, limits(options, request.url()));
    ++m_inFlight;
    // The QPointer turns null if context is deleted before the answer arrives, so finish can skip
    // the callbacks. A null context means they never run.
    const QPointer<QObject> receiver(context);
    // Using this as the connection context disconnects the lambda if the client is destroyed
    // first. The callbacks are moved into the lambda.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, guard, receiver, success = std::move(success), failure = std::move(failure)] {
                finish(reply, guard, receiver, success, failure);
            });
}

DownloadGuard::Limits ServiceClient::limits(const Request &options, const QUrl &url) const
{
    const bool trace = isTrace(url);
    DownloadGuard::Limits limits;
    // A zero cap falls back by operation. For example, a trace request with maxBytes 0 gets
    // m_maxTraceAnswerBytes, which is 256 MiB by default.
    limits.maxBytes = options.maxBytes > 0 ? options.maxBytes : trace ? m_maxTraceAnswerBytes : m_maxAnswerBytes;
    limits.deadlineMs = options.deadlineMs > 0 ? options.deadlineMs
                        : trace                ? m_traceTransferTimeoutMs
                                               : m_transferTimeoutMs;
    return limits;
}

void ServiceClient::finish(QNetworkReply *reply, DownloadGuard *guard, const QPointer<QObject> &context,
                           const Success &success, const Failure &failure)
{
    --m_inFlight;
    // deleteLater keeps the reply readable for the rest of this method.
    reply->deleteLater();
    ServiceCall call;
    call.url = reply->url();
    call.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    call.error = reply->error();
    call.responseHeaders = reply->rawHeaderPairs();
    // take() must run before abortReason() is read. The guard's own abort outranks any status or
    // network error, and the body is then dropped.
    const std::optional<QByteArray> body = guard->take();
    if (guard->abortReason() != ServiceCall::Failure::None) {
        call.failure = guard->abortReason();
        call.errorText = call.failure == ServiceCall::Failure::Deadline ? QStringLiteral("no answer in time")
                                                                         : QStringLiteral("answer too large");
    } else {
        call.responseBytes = body.value_or(QByteArray());
        // A 2xx status with a broken transfer (cut off, timed out) is still a failure.
        if (call.status && (call.status < 200 || call.status > 299)) {
            call.failure = ServiceCall::Failure::Status;
            call.errorText = QStringLiteral("HTTP status %1").arg(call.status);
        } else if (call.error == QNetworkReply::OperationCanceledError || call.error == QNetworkReply::TimeoutError) {
            // Nothing else cancels a reply: the inactivity time-out ran out.
            call.failure = ServiceCall::Failure::Deadline;
            call.errorText = reply->errorString();
        } else if (call.error != QNetworkReply::NoError || !call.status) {
            call.failure = ServiceCall::Failure::Transport;
            call.errorText = reply->errorString();
        }
    }
    const bool ok = call.failure == ServiceCall::Failure::None;
    qCDebug(lcService) << "answer" << operationName(call.url) << call.status << (ok ? "ok" : "failed");

    // The in-flight count and the log are updated even when nobody is left to call back.
    if (!context)
        return;
    if (ok) {
        if (success)
            success(call, call.responseBytes);
    } else if (failure) {
        failure(call, call.errorText);
    }
}
