// A month of journey days drawn as the journey screen draws them: the chart data built from the rows, the
// one chart view's series replaced in one call, and the view rendered into a 320 x 300 image.

#include "JourneyChart.h"
#include "LineChart.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

namespace {

QList<RepOBDMil> month()
{
    QList<RepOBDMil> days;
    const QDate first(2015, 1, 1);
    for (int i = 0; i < 31; ++i) {
        RepOBDMil row;
        row.dateTime = QDateTime(first.addDays(i), QTime(0, 0));
        row.mileAge = 20.0 + (i * 37 % 90) + 0.5;
        row.oil = 1500 + (i * 53 % 70) * 100;
        days.append(row);
    }
    return days;
}

void drawMonth(benchmark::State &state)
{
    const auto kind = static_cast<JourneyChart::Kind>(state.range(0));
    const QList<RepOBDMil> days = month();
    LineChart chart;
    chart.resize(320, 300);
    chart.show();
    QCoreApplication::processEvents();
    QImage image(320, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart.setData(JourneyChart::build(days, kind));
        // The chart lays itself out on the event loop; that is part of the drawing.
        QCoreApplication::processEvents();
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!qEnvironmentVariableIsEmpty("VG_BENCH_SAVE"))
        image.save(QStringLiteral("%1/journey-%2.png").arg(qEnvironmentVariable("VG_BENCH_SAVE")).arg(state.range(0)));
    state.SetLabel(kind == JourneyChart::Kind::Mileage ? "mileage" : kind == JourneyChart::Kind::Fuel ? "fuel" : "both");
}

void buildOnly(benchmark::State &state)
{
    const QList<RepOBDMil> days = month();
    for (auto _ : state)
        benchmark::DoNotOptimize(JourneyChart::build(days, JourneyChart::Kind::Both));
}

} // namespace

BENCHMARK(drawMonth)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(buildOnly)->Unit(benchmark::kMicrosecond);
