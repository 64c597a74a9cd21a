// The making of the demo devices, the dealer's thousands included, which every simulator does on first use.
#include "DemoData.h"
#include "DemoDevices.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

void BM_DemoDevices(benchmark::State &state)
{
    DemoData data;
    if (!data.loadBuiltIn()) {
        state.SkipWithError("no built-in demo data");
        return;
    }
    qsizetype made = 0;
    for (auto _ : state) {
        DemoDevices devices(data, QDateTime::currentMSecsSinceEpoch());
        made = devices.all().size();
        benchmark::DoNotOptimize(made);
    }
    state.counters["devices"] = double(made);
}

BENCHMARK(BM_DemoDevices)->Unit(benchmark::kMillisecond);

} // namespace
