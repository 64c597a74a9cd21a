// The simulator's answer to the dealer's whole device list ("PageSize" 0, thousands of devices), from the
// request to its last byte over loopback HTTP, as a client in the same process sees it.
#include "ServiceSimulator.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

namespace {

QByteArray wholeListBody()
{
    const QJsonObject opt{{QStringLiteral("LoginName"), QString()},   {QStringLiteral("IncludLow"), true},
                          {QStringLiteral("PageIndex"), 1},           {QStringLiteral("PageSize"), 0},
                          {QStringLiteral("Serialnumber"), QJsonValue::Null},
                          {QStringLiteral("DeviceName"), QJsonValue::Null}, {QStringLiteral("DeviceType"), 0}};
    return QJsonDocument(QJsonObject{{QStringLiteral("Opt"), opt}}).toJson(QJsonDocument::Compact);
}

// The answer's size in bytes, or -1 when the request failed.
qint64 ask(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body)
{
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 size = reply->error() == QNetworkReply::NoError ? reply->readAll().size() : -1;
    reply->deleteLater();
    return size;
}

void BM_DealerWholeList(benchmark::State &state)
{
    ServiceSimulator simulator;
    if (!simulator.listen()) {
        state.SkipWithError("the simulator found no port");
        return;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(simulator.root().resolved(QUrl(QStringLiteral("Server/Mobileservice.asmx/GetDeviceList"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    request.setRawHeader("Cookie", "ASP.NET_SessionId=" + simulator.startSession(QStringLiteral("dealer")));
    const QByteArray body = wholeListBody();
    // The dealer's devices are made on the first request, outside the timing.
    qint64 bytes = ask(manager, request, body);
    for (auto _ : state) {
        bytes = ask(manager, request, body);
        if (bytes < 0) {
            state.SkipWithError("the request failed");
            return;
        }
    }
    state.counters["answer_bytes"] = double(bytes);
}

BENCHMARK(BM_DealerWholeList)->Unit(benchmark::kMillisecond);

} // namespace
