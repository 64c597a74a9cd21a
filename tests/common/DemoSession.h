#pragma once

#include "ServiceSimulator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSignalSpy>

#include <memory>

// The in-process simulator with the demo account logged in, and a plain poster of its operations, so that
// the readers can be run on exactly what the simulator sends.
class DemoSession
{
public:
    // Listens on a free port and logs in; false when either fails.
    bool start()
    {
        m_simulator = std::make_unique<ServiceSimulator>();
        if (!m_simulator->listen())
            return false;
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_manager->setCookieJar(new NoCookieJar(m_manager.get()));
        m_cookie.clear();
        post(QStringLiteral("Login"), {{QStringLiteral("LoginName"), QStringLiteral("demo")},
                                       {QStringLiteral("PassWord"), QStringLiteral("demo123")},
                                       {QStringLiteral("Key"), m_simulator->accessKey()}});
        return m_cookie.startsWith("ASP.NET_SessionId=");
    }

    ServiceSimulator &simulator() { return *m_simulator; }
    void forgetSession() { m_cookie.clear(); }

    QByteArray post(const QString &operation, const QJsonObject &body)
    {
        QNetworkRequest request(m_simulator->root().resolved(QUrl(QStringLiteral("Server/Mobileservice.asmx/") + operation)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
        if (!m_cookie.isEmpty())
            request.setRawHeader("Cookie", m_cookie);
        std::unique_ptr<QNetworkReply> reply(m_manager->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(10000))
            return {};
        if (operation == QLatin1String("Login"))
            m_cookie = reply->rawHeader("Set-Cookie").split(';').constFirst();
        return reply->readAll();
    }
    QString text(const QString &operation, const QJsonObject &body) { return QString::fromUtf8(post(operation, body)); }

private:
    // Stores nothing, so the session goes out exactly as the "Cookie" header set here.
    class NoCookieJar : public QNetworkCookieJar
    {
    public:
        using QNetworkCookieJar::QNetworkCookieJar;
        QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
        bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    };

    std::unique_ptr<ServiceSimulator> m_simulator;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QByteArray m_cookie;
};
