#include "DeviceListModel.h"
#include "DeviceListReaders.h"
#include "DeviceListRowDelegate.h"

#include <QCoreApplication>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDevices = 5000;
constexpr int kPageSize = 10;

// The answer text of one "GetDeviceList" page, as the service sends it.
QString pageAnswer(int page)
{
    QString answer = QStringLiteral(R"({"d":{"total":%1,"rows":[)").arg(kDevices);
    for (int i = 0; i < kPageSize; ++i) {
        const int n = page * kPageSize + i;
        if (i > 0)
            answer += QLatin1Char(',');
        answer += QStringLiteral(R"({"DeviceIcon":"car.png","Serialnumber":"86000%1","DeviecName":"Truck %1",)"
                                 R"("Address":"%1 Harbour Road, Nanshan","GpsTime":"2024-03-01 08:15:42",)"
                                 R"("LastAcitivtyTime":"2024-03-01 08:15:42","OutTime":"2026-01-01",)"
                                 R"("Lat":22.54321,"Lng":114.05432,"OffsetLat":22.54921,"OffsetLng":114.06082,)"
                                 R"("Speed":60.5,"Course":180,"AlarmStr":"","DeviceState":0,"Electricity":87,)"
                                 R"("Signal":4,"DeviceTypeID":7,"TelPhoneNum":"13800000000","DeviceOnLineState":%2})")
                      .arg(QString::number(10000 + n), QString::number(n % 3 == 0 ? 1 : 0));
    }
    return answer + QStringLiteral("]}}");
}

const QStringList &answers()
{
    static const QStringList all = [] {
        QStringList list;
        for (int page = 0; page < kDevices / kPageSize; ++page)
            list << pageAnswer(page);
        return list;
    }();
    return all;
}

const QList<QList<MobileDeviceAndLocation>> &pages()
{
    static const QList<QList<MobileDeviceAndLocation>> all = [] {
        QList<QList<MobileDeviceAndLocation>> list;
        for (const QString &answer : answers())
            list << Tool::readDeviceListFromJson(answer)->rows;
        return list;
    }();
    return all;
}

// 5,000 devices appended to the list's model, ten at a time.
void BM_AppendPagesToModel(benchmark::State &state)
{
    for (auto _ : state) {
        DeviceListModel model;
        for (const QList<MobileDeviceAndLocation> &page : pages())
            model.appendDevices(page);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// The same with each page's answer read first, as the list does on every answer.
void BM_ReadAndAppendPages(benchmark::State &state)
{
    for (auto _ : state) {
        DeviceListModel model;
        for (const QString &answer : answers())
            model.appendDevices(Tool::readDeviceListFromJson(answer)->rows);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// Into the model of a shown list, which lays out and paints its visible rows after every page, as it
// does between two answers. The view stays scrolled to the bottom, where the new rows appear. The
// argument is the number of devices: the cost of a page must not grow with the rows held.
void BM_AppendPagesToShownList(benchmark::State &state)
{
    const qsizetype pageCount = state.range(0) / kPageSize;
    for (auto _ : state) {
        DeviceListModel model;
        DeviceListRowDelegate delegate;
        QListView view;
        view.setUniformItemSizes(true);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        view.resize(320, 455);
        view.show();
        for (const QList<MobileDeviceAndLocation> &page : pages().mid(0, pageCount)) {
            model.appendDevices(page);
            view.scrollToBottom();
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["per_page"] = benchmark::Counter(double(pageCount), benchmark::Counter::kIsIterationInvariantRate
                                                                            | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_AppendPagesToModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndAppendPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendPagesToShownList)->Arg(1000)->Arg(kDevices)->Unit(benchmark::kMillisecond);
