/*
 * Compares ways of reading one trace answer into coordinates or entries. traceAnswer builds a
 * synthetic "d" string of entries once per benchmark, outside the timing loop. Inside the loop
 * each benchmark reads it one way: readTraceCoordinatesFromJson straight to points,
 * readLocationsFromJson then coordinates() from bytes or from decoded text, the entries alone, or
 * toStringList. perEntry turns each run's time into time per entry, so the paths compare across
 * sizes.
 */
#include "TraceReader.h"

#include <benchmark/benchmark.h>

namespace {

// A trace answer as the service writes it: {"d":"<local time>,<speed>,<lat>,<lng>,<course>;..."},
// about 50 bytes per entry.
QByteArray traceAnswer(int entries)
{
    QByteArray answer = "{\"d\":\"";
    // This reserves 56 bytes per entry plus 16 for the wrapper, a little above the roughly 50
    // bytes an entry takes, so the appends do not reallocate.
    answer.reserve(qsizetype(entries) * 56 + 16);
    for (int i = 0; i < entries; ++i) {
        // Entries are 5 s apart, and every time field adds 10, so it always has two digits;
        // minutes and seconds wrap with % 50. For example, i = 1000 gives second 5000, so day 10,
        // hour 11, minute 43 and second 10.
        const int second = i * 5;
        answer += "2024-01-";
        answer += QByteArray::number(10 + second / 86400);
        answer += ' ';
        answer += QByteArray::number(10 + second / 3600 % 24);
        answer += ':';
        answer += QByteArray::number(10 + second / 60 % 50);
        answer += ':';
        answer += QByteArray::number(10 + second % 50);
        answer += ',';
        // Speed cycles from 35.5 to 74.5. Latitude and longitude step by 1e-6, wrapping every
        // 100,000 and 70,000 entries. Course cycles from 0 to 359.
        answer += QByteArray::number(35.5 + i % 40, 'f', 1);
        answer += ',';
        answer += QByteArray::number(22.5 + (i % 100000) * 1e-6, 'f', 6);
        answer += ',';
        answer += QByteArray::number(114.05 + (i % 70000) * 1e-6, 'f', 6);
        answer += ',';
        answer += QByteArray::number(i % 360);
        // Every entry, the last included, ends with ';', so the text ends in ";\"}".
        answer += ';';
    }
    answer += "\"}";
    return answer;
}

void perEntry(benchmark::State &state, int entries)
{
    // This gives time per iteration divided by entries, the same inverted rate as the device-list
    // bench.
    state.counters["per_entry"] = benchmark::Counter(double(entries),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

// The drawing and replay path: the answer's bytes to the coordinates of every entry, in one pass.
void BM_TraceCoordinates(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QByteArray answer = traceAnswer(entries);
    for (auto _ : state) {
        const auto points = Tool::readTraceCoordinatesFromJson(answer);
        // Passing the data pointer keeps the read result from being optimised away.
        benchmark::DoNotOptimize(points->data());
    }
    perEntry(state, entries);
}

// The entries first, then the coordinates of all of them.
void BM_TraceEntriesThenCoordinates(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QByteArray answer = traceAnswer(entries);
    for (auto _ : state) {
        const auto trace = Tool::readLocationsFromJson(answer);
        const std::vector<TraceCoordinate> points = trace->coordinates();
        benchmark::DoNotOptimize(points.data());
    }
    perEntry(state, entries);
}

// The same from the decoded answer text.
void BM_TraceCoordinatesFromText(benchmark::State &state)
{
    const int entries = int(state.range(0));
    // The UTF-8 decoding happens once, outside the loop, so only the QString overload's reading is
    // timed.
    const QString answer = QString::fromUtf8(traceAnswer(entries));
    for (auto _ : state) {
        const auto trace = Tool::readLocationsFromJson(answer);
        const std::vector<TraceCoordinate> points = trace->coordinates();
        benchmark::DoNotOptimize(points.data());
    }
    perEntry(state, entries);
}

// Reading and splitting alone.
void BM_TraceEntries(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QByteArray answer = traceAnswer(entries);
    for (auto _ : state) {
        const auto trace = Tool::readLocationsFromJson(answer);
        benchmark::DoNotOptimize(trace->size());
    }
    perEntry(state, entries);
}

// The list-of-texts form, for comparison: one QString per entry.
void BM_TraceStringList(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QByteArray answer = traceAnswer(entries);
    for (auto _ : state) {
        const QStringList texts = Tool::readLocationsFromJson(answer)->toStringList();
        benchmark::DoNotOptimize(texts.size());
    }
    perEntry(state, entries);
}

} // namespace

// Three sizes, a factor of ten apart, show how each coordinate path scales.
BENCHMARK(BM_TraceCoordinates)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceEntriesThenCoordinates)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceCoordinatesFromText)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
// The entries-only and string-list forms run only at the largest size.
BENCHMARK(BM_TraceEntries)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceStringList)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
