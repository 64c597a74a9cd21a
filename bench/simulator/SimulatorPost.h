#pragma once

#include "ServiceSimulator.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <benchmark/benchmark.h>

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

// Times the answers to one request, from the request to the answer's last byte, over loopback HTTP; the
// simulator makes its demo devices on the first request, outside the timing.
inline void timeAnswers(benchmark::State &state, const QString &operation, const QString &loginName,
                        const QByteArray &body)
{
    ServiceSimulator simulator;
    if (!simulator.listen()) {
        state.SkipWithError("the simulator found no port");
        return;
    }
    QNetworkAccessManager manager;
    const QNetworkRequest post = request(simulator, operation, loginName);
    qint64 bytes = answerSize(manager, post, body);
    for (auto _ : state) {
        bytes = answerSize(manager, post, body);
        if (bytes < 0) {
            state.SkipWithError("the request failed");
            return;
        }
    }
    state.counters["answer_bytes"] = double(bytes);
}

} // namespace SimulatorPost
