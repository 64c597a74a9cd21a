#pragma once

#include "DownloadGuard.h"
#include "ServiceCall.h"

#include <QHash>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// The one HTTP client of the application: POSTs to the service with the default headers.
class ServiceClient : public QObject
{
    Q_OBJECT
public:
    enum BodyEncoding { Form = 0, Json = 1, PropertyList = 2 };

    using Success = std::function<void(const ServiceCall &call, const QByteArray &body)>;
    using Failure = std::function<void(const ServiceCall &call, const QString &error)>;

    static constexpr int kTransferTimeoutMs = 30'000;
    static constexpr int kTraceTransferTimeoutMs = 300'000;
    // Default size caps of an answer, checked while it arrives.
    static constexpr qint64 kMaxAnswerBytes = 64LL << 20;
    // A trace of 1,000,000 entries takes up to about 130 MB.
    static constexpr qint64 kMaxTraceAnswerBytes = 256LL << 20;

    // One request as the client sends it. Unset limits take the client's defaults for the address.
    struct Request
    {
        enum Method { Post, Get };

        QString url;
        Method method = Post;
        std::optional<QJsonObject> parameters;
        std::optional<int> bodyEncoding;          // none: the client's
        std::optional<QByteArray> rawBody;        // sent as it is, with rawContentType
        QByteArray rawContentType;
        bool sessionHeaders = true;               // false: no "Cookie" or "Set-Cookie" at all
        // This request's own headers, over the client's default ones of the same name.
        QList<std::pair<QByteArray, QByteArray>> headers;
        qint64 maxBytes = 0;
        int deadlineMs = 0;
        bool defaultHeaders = true;               // false: none of the client's default headers
    };

    static ServiceClient &sharedClient();

    explicit ServiceClient(const QUrl &baseUrl = {}, QObject *parent = nullptr);

    QUrl baseUrl() const { return m_baseUrl; }

    // An empty text keeps the header with an empty value; nullopt removes it.
    void setHeader(const QByteArray &name, const std::optional<QString> &value);
    std::optional<QString> header(const QByteArray &name) const;

    void setBodyEncoding(int encoding);
    int bodyEncoding() const { return m_bodyEncoding; }

    // The origin (scheme, host, port) that may receive the session headers "Cookie" and "Set-Cookie".
    // Defaults to the configured service root.
    void setServiceRoot(const QString &root);
    QString serviceRoot() const;

    // Time-outs of a transfer; tests shorten them. Each is the inactivity time-out and the total deadline.
    void setTransferTimeouts(int normalMs, int traceMs);
    // Size caps of an answer without a cap of its own; tests lower them.
    void setAnswerCaps(qint64 normalBytes, qint64 traceBytes);

    // Builds the request as sent (address, headers, body); exposed for tests.
    QNetworkRequest buildRequest(const QString &url, const std::optional<QJsonObject> &parameters,
                                 QByteArray *body) const;
    QNetworkRequest buildRequest(const Request &request, QByteArray *body) const;

    // Queues a POST and returns at once. The callbacks run on the main thread unless context is gone by then.
    void postURL(const QString &url, const std::optional<QJsonObject> &parameters, QObject *context,
                 Success success, Failure failure);
    // Queues any request. A failure's ServiceCall says which kind it was.
    void send(const Request &request, QObject *context, Success success, Failure failure);

    // The service root followed by path, joined as text ("/Server/..." keeps both slashes).
    QString operationURL(const QString &path) const;

    QNetworkAccessManager *networkManager() { return &m_manager; }
    // Requests sent whose answer has not come back yet.
    int requestsInFlight() const { return m_inFlight; }

private:
    bool sameOriginAsService(const QUrl &url) const;
    bool isTrace(const QUrl &url) const;
    // The total deadline and size cap of one request: its own, else the client's for the operation.
    DownloadGuard::Limits limits(const Request &request, const QUrl &url) const;
    void finish(QNetworkReply *reply, DownloadGuard *guard, const QPointer<QObject> &context, const Success &success,
                const Failure &failure);

    QUrl m_baseUrl;
    QNetworkAccessManager m_manager;
    QList<std::pair<QByteArray, QString>> m_headers;
    int m_bodyEncoding = Form;
    std::optional<QString> m_serviceRoot;
    int m_transferTimeoutMs = kTransferTimeoutMs;
    int m_traceTransferTimeoutMs = kTraceTransferTimeoutMs;
    qint64 m_maxAnswerBytes = kMaxAnswerBytes;
    qint64 m_maxTraceAnswerBytes = kMaxTraceAnswerBytes;
    int m_inFlight = 0;
};
