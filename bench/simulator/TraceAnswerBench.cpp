// The simulator's route trace of a driving demo device ("GetDeviceTraceDataStr"), from the request to its last
// byte over loopback HTTP: the replay's default six hours (thousands of fixes) and thirty days (thinned).
#include "SimulatorPost.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <benchmark/benchmark.h>

namespace {

QString windowText(qint64 ms)
{
    return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(ms), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

// The window of the given hours that ends now, for the demo account's delivery van.
QByteArray traceBody(qint64 hours)
{
    const qint64 end = QDateTime::currentMSecsSinceEpoch();
    const QJsonObject body{{QStringLiteral("Sreialnumber"), QStringLiteral("860000000030001")},
                           {QStringLiteral("StartTime"), windowText(end - hours * 3600000)},
                           {QStringLiteral("EndTime"), windowText(end)}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void BM_TraceAnswer(benchmark::State &state)
{
    SimulatorPost::timeAnswers(state, QStringLiteral("GetDeviceTraceDataStr"), QStringLiteral("demo"), traceBody(state.range(0)));
}

BENCHMARK(BM_TraceAnswer)->ArgName("hours")->Arg(6)->Arg(30 * 24)->Unit(benchmark::kMillisecond);

} // namespace
