#include "ServiceClient.h"

#include "AppConfig.h"
#include "RequestBody.h"

#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>

Q_LOGGING_CATEGORY(lcService, "vg.service", QtWarningMsg)

namespace {

// The session lives in the "Cookie" header the callers set; Qt's jar must neither keep nor add cookies.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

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
    return url.path().section(QLatin1Char('/'), -1);
}

} // namespace

ServiceClient &ServiceClient::sharedClient()
{
    static ServiceClient *client = new ServiceClient(QUrl(AppConfig::runtime().serviceRoot));
    return *client;
}

ServiceClient::ServiceClient(const QUrl &baseUrl, QObject *parent)
    : QObject(parent)
    , m_baseUrl(baseUrl)
{
    m_manager.setCookieJar(new NoCookieJar(&m_manager));
    m_manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    setHeader("Accept", QStringLiteral("application/json"));
}

void ServiceClient::setHeader(const QByteArray &name, const std::optional<QString> &value)
{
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
    if (encoding >= Form && encoding <= PropertyList)
        m_bodyEncoding = encoding;
}

void ServiceClient::setServiceRoot(const QString &root)
{
    m_serviceRoot = root;
}

QString ServiceClient::serviceRoot() const
{
    return m_serviceRoot.value_or(AppConfig::runtime().serviceRoot);
}

void ServiceClient::setTransferTimeouts(int normalMs, int traceMs)
{
    m_transferTimeoutMs = normalMs;
    m_traceTransferTimeoutMs = traceMs;
}

QString ServiceClient::operationURL(const QString &path) const
{
    return serviceRoot() + path;
}

bool ServiceClient::sameOriginAsService(const QUrl &url) const
{
    const QUrl root(serviceRoot());
    return root.isValid() && url.scheme().compare(root.scheme(), Qt::CaseInsensitive) == 0
           && url.host().compare(root.host(), Qt::CaseInsensitive) == 0 && defaultPort(url) == defaultPort(root);
}

QNetworkRequest ServiceClient::buildRequest(const QString &url, const std::optional<QJsonObject> &parameters,
                                            QByteArray *body) const
{
    QNetworkRequest request{QUrl(url)};
    const bool sessionAllowed = sameOriginAsService(request.url());
    for (const auto &[name, value] : m_headers) {
        if (isSessionHeader(name) && !sessionAllowed)
            continue;
        // A null QByteArray would remove the header; an empty text must go out as an empty header.
        QByteArray bytes = value.toUtf8();
        request.setRawHeader(name, bytes.isNull() ? QByteArray("") : bytes);
    }
    request.setRawHeader("Content-Type", "application/json; charset=utf8");
    body->clear();
    if (parameters) {
        switch (m_bodyEncoding) {
        case Json:
            request.setRawHeader("Content-Type", "application/json; charset=utf-8");
            *body = RequestBody::json(*parameters);
            break;
        case Form:
            request.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
            *body = RequestBody::form(*parameters);
            break;
        case PropertyList:
            request.setRawHeader("Content-Type", "application/x-plist; charset=utf-8");
            *body = RequestBody::propertyList(*parameters);
            break;
        }
    }
    const bool trace = operationName(request.url()) == QLatin1String("GetDeviceTraceDataStr");
    request.setTransferTimeout(trace ? m_traceTransferTimeoutMs : m_transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

void ServiceClient::postURL(const QString &url, const std::optional<QJsonObject> &parameters, QObject *context,
                            Success success, Failure failure)
{
    QByteArray body;
    const QNetworkRequest request = buildRequest(url, parameters, &body);
    qCDebug(lcService) << "post" << operationName(request.url());
    QNetworkReply *reply = m_manager.post(request, body);
    const QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, guard, success = std::move(success), failure = std::move(failure)] {
                finish(reply, guard, success, failure);
            });
}

void ServiceClient::finish(QNetworkReply *reply, const QPointer<QObject> &context, const Success &success,
                           const Failure &failure)
{
    reply->deleteLater();
    ServiceCall call;
    call.url = reply->url();
    call.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    call.error = reply->error();
    call.responseHeaders = reply->rawHeaderPairs();
    if (reply->isOpen())
        call.responseBytes = reply->readAll();
    call.responseText = ServiceCall::decodeBody(call.responseBytes, reply->rawHeader("Content-Type"));

    // A 2xx status with a broken transfer (cut off, timed out) is still a failure.
    const bool ok = call.status >= 200 && call.status <= 299 && call.error == QNetworkReply::NoError;
    if (!ok)
        call.errorText = call.status ? QStringLiteral("HTTP status %1").arg(call.status) : reply->errorString();
    qCDebug(lcService) << "answer" << operationName(call.url) << call.status << (ok ? "ok" : "failed");

    if (!context)
        return;
    if (ok) {
        if (success)
            success(call, call.responseBytes);
    } else if (failure) {
        failure(call, call.errorText);
    }
}
