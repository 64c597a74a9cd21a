#pragma once

#include "ServiceSimulator.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace SimulatorPost {

// A POST of the simulator's operation under the session of loginName, as the phone sends it.
inline QNetworkRequest request(ServiceSimulator &simulator, const QString &operation, const QString &loginName)
{
    QNetworkRequest request(simulator.root().resolved(QUrl(QStringLiteral("Server/Mobileservice.asmx/") + operation)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    request.setRawHeader("Cookie", "ASP.NET_SessionId=" + simulator.startSession(loginName));
    return request;
}

// The answer's size in bytes once its last byte is in, or -1 when the request failed.
inline qint64 answerSize(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body)
{
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 size = reply->error() == QNetworkReply::NoError ? reply->readAll().size() : -1;
    reply->deleteLater();
    return size;
}

} // namespace SimulatorPost
