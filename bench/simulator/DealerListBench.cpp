// The simulator's answer to the dealer's whole device list ("PageSize" 0, thousands of devices), from the
// request to its last byte over loopback HTTP, as a client in the same process sees it.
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
    SimulatorPost::timeAnswers(state, QStringLiteral("GetDeviceList"), QStringLiteral("dealer"), wholeListBody());
}

BENCHMARK(BM_DealerWholeList)->Unit(benchmark::kMillisecond);

} // namespace
