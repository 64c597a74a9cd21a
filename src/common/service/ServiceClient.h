#pragma once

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

    // Time-outs of a transfer; tests shorten them.
    void setTransferTimeouts(int normalMs, int traceMs);

    // Builds the request as sent (address, headers, body); exposed for tests.
    QNetworkRequest buildRequest(const QString &url, const std::optional<QJsonObject> &parameters,
                                 QByteArray *body) const;

    // Queues a POST and returns at once. The callbacks run on the main thread unless context is gone by then.
    void postURL(const QString &url, const std::optional<QJsonObject> &parameters, QObject *context,
                 Success success, Failure failure);

    // The service root followed by path, joined as text ("/Server/..." keeps both slashes).
    QString operationURL(const QString &path) const;

    QNetworkAccessManager *networkManager() { return &m_manager; }

private:
    bool sameOriginAsService(const QUrl &url) const;
    void finish(QNetworkReply *reply, const QPointer<QObject> &context, const Success &success,
                const Failure &failure);

    QUrl m_baseUrl;
    QNetworkAccessManager m_manager;
    QList<std::pair<QByteArray, QString>> m_headers;
    int m_bodyEncoding = Form;
    std::optional<QString> m_serviceRoot;
    int m_transferTimeoutMs = kTransferTimeoutMs;
    int m_traceTransferTimeoutMs = kTraceTransferTimeoutMs;
};
