// The simulator's answer to the dealer's whole device list ("PageSize" 0, thousands of devices), from the
// request to its last byte over loopback HTTP, as a client in the same process sees it.
#include "ServiceSimulator.h"
#include "SimulatorPost.h"

#include <QJsonDocument>
#include <QJsonObject>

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

void BM_DealerWholeList(benchmark::State &state)
{
    ServiceSimulator simulator;
    if (!simulator.listen()) {
        state.SkipWithError("the simulator found no port");
        return;
    }
    QNetworkAccessManager manager;
    const QNetworkRequest request =
        SimulatorPost::request(simulator, QStringLiteral("GetDeviceList"), QStringLiteral("dealer"));
    const QByteArray body = wholeListBody();
    // The dealer's devices are made on the first request, outside the timing.
    qint64 bytes = SimulatorPost::answerSize(manager, request, body);
    for (auto _ : state) {
        bytes = SimulatorPost::answerSize(manager, request, body);
        if (bytes < 0) {
            state.SkipWithError("the request failed");
            return;
        }
    }
    state.counters["answer_bytes"] = double(bytes);
}

BENCHMARK(BM_DealerWholeList)->Unit(benchmark::kMillisecond);

} // namespace
