/*
 * Times reading one device-list page from JSON text. The page is built once, outside the timing
 * loop, from rows that differ only by a running number. Each iteration then parses it with
 * Tool::readDeviceListFromJson, and the run reports the time per row.
 */
#include "DeviceListReaders.h"

#include <benchmark/benchmark.h>

namespace {

// One "GetDeviceList" page of rows with every member the reader takes.
QString deviceListAnswer(int rows)
{
    // The "total" stays 2500 whatever the number of rows built.
    QString answer = QStringLiteral(R"({"d":{"total":2500,"rows":[)");
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            answer += QLatin1Char(',');
        // The running number 10000 + i goes into the serial, name and address, so row 0 carries
        // serial 358899051210000 and name "Truck 10000".
        answer += QStringLiteral(
                      R"({"DeviceIcon":"car.png","Serialnumber":"3588990512%1","DeviecName":"Truck %1",)"
                      R"("Address":"Road %1, Nanshan","GpsTime":"/Date(1700000000000)/",)"
                      R"("LastAcitivtyTime":"/Date(1700000060000)/","OutTime":"/Date(1900000000000)/",)"
                      R"("Lat":22.54321,"Lng":114.05432,"OffsetLat":22.54621,"OffsetLng":114.05932,"Speed":60.5,)"
                      R"("Course":180,"AlarmStr":"","DeviceState":1,"Electricity":87,"Signal":4,"DeviceTypeID":7,)"
                      R"("TelPhoneNum":"13800000000","DeviceOnLineState":1})")
                      .arg(10000 + i);
    }
    answer += QStringLiteral("]}}");
    return answer;
}

void BM_DeviceListPage(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString answer = deviceListAnswer(rows);
    for (auto _ : state) {
        const auto page = Tool::readDeviceListFromJson(answer);
        benchmark::DoNotOptimize(page->rows.size());
    }
    // An iteration-invariant rate counts rows × iterations per second, and kInvert turns that into
    // seconds per row: 100 rows at 50 µs an iteration give 0.5 µs per row.
    state.counters["per_row"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate
                                                                      | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_DeviceListPage)->Arg(100)->Unit(benchmark::kMicrosecond);
