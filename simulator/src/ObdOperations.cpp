/*
 * Serves four OBD report operations from one Histories cache that all four handlers share. Each
 * handler resolves the requested serial number through Histories::find, which asks ReportQuery for
 * the device as the session sees it, rejects other device families and builds or reuses that
 * device's ObdHistory. The handlers then shape readings, drives or days into JSON. Drive records
 * are filtered by time overlap and paged; mileage days are filtered the same way but returned
 * whole.
 */
#include "ObdOperations.h"

#include "AspNetJson.h"
#include "DemoGeo.h"
#include "DemoPictures.h"
#include "ObdHistory.h"
#include "ReportQuery.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {
// Used both to read the serial from a request and to write it into every row.
const QLatin1String kSerial("Serialnumber");

// Histories are made on first use: the simulator starts in every test, most never ask for them. A new
// anchor (a test fixing the present) makes them afresh.
class Histories
{
public:
    // Holds only a reference; install keeps the object alive through the shared_ptr each handler
    // captures.
    explicit Histories(ServiceSimulator &simulator)
        : m_simulator(simulator)
    {
    }

    qint64 anchorMs() const { return m_anchorMs; }

    // The device and its history when the session may read it and it is an OBD device.
    std::pair<std::optional<ReportQuery::Device>, const ObdHistory *> find(const ServiceSimulator::Call &call,
                                                                           const QJsonValue &serial)
    {
        // Callers test only the history pointer; whenever it is non-null the device is set too.
        std::optional<ReportQuery::Device> device =
            ReportQuery::device(m_simulator, call.loginName, AspNetJson::toText(serial));
        if (!device || !device->isObd())
            return {std::nullopt, nullptr};
        // Histories are relative to the anchor, so a changed anchor throws away every cached one.
        if (m_anchorMs != m_simulator.anchorMs()) {
            m_anchorMs = m_simulator.anchorMs();
            m_cache.clear();
        }
        // Keyed by serial number; the shared_ptr keeps each ObdHistory in place while the hash
        // grows, so the returned pointer stays valid until an anchor change clears the cache.
        auto found = m_cache.find(device->serialNumber);
        if (found == m_cache.end())
            found = m_cache.insert(device->serialNumber,
                                   std::make_shared<ObdHistory>(device->serialNumber, device->lat, device->lng,
                                                                m_anchorMs));
        return {device, found->get()};
    }

private:
    ServiceSimulator &m_simulator;
    qint64 m_anchorMs = 0;
    QHash<QString, std::shared_ptr<ObdHistory>> m_cache;
};

// Coordinates are rounded first and the offset pair is derived from the rounded values; every
// other member is a constant.
QJsonObject place(const QString &serial, qint64 timeMs, double rawLat, double rawLng, const QString &address)
{
    const double lat = DemoGeo::rounded(rawLat);
    const double lng = DemoGeo::rounded(rawLng);
    return QJsonObject{
        {QStringLiteral("GpsTime"), AspNetJson::date(timeMs)},
        {QStringLiteral("Serialnumber"), serial},
        {QStringLiteral("LTy"), 1},
        {QStringLiteral("Lat"), lat},
        {QStringLiteral("Lng"), lng},
        {QStringLiteral("OffsetLat"), DemoGeo::offsetLat(lat)},
        {QStringLiteral("OffsetLng"), DemoGeo::offsetLng(lng)},
        {QStringLiteral("Spd"), 0},
        {QStringLiteral("Srce"), 1},
        {QStringLiteral("Elect"), 100},
        {QStringLiteral("Signal"), 90},
        {QStringLiteral("State"), 0},
        {QStringLiteral("Aty"), 0},
        {QStringLiteral("Altit"), 15},
        {QStringLiteral("HDOP"), 1.1},
        {QStringLiteral("Mil"), 0},
        {QStringLiteral("MCC"), 460},
        {QStringLiteral("MNC"), 0},
        {QStringLiteral("CLID"), QStringLiteral("9763")},
        {QStringLiteral("Address"), address},
    };
}

// The "_id" comes from the serial's seed and the start time, so the same drive gets the same id on
// every call.
QJsonObject driveRow(const ObdHistory &history, const ObdHistory::Drive &drive)
{
    const QString &serial = history.serialNumber();
    return QJsonObject{
        {QStringLiteral("_id"), ReportQuery::objectId(DemoPictures::seedOf(serial), quint64(drive.startMs))},
        {kSerial, serial},
        {QStringLiteral("StartLocation"),
         place(serial, drive.startMs, drive.startLat, drive.startLng, drive.startAddress)},
        {QStringLiteral("StartObdInfo"), history.startReading(drive)},
        {QStringLiteral("StartTime"), AspNetJson::date(drive.startMs)},
        {QStringLiteral("EndLocation"), place(serial, drive.endMs, drive.endLat, drive.endLng, drive.endAddress)},
        {QStringLiteral("EndObdInfo"), history.endReading(drive)},
        {QStringLiteral("EndTime"), AspNetJson::date(drive.endMs)},
        {QStringLiteral("C_AllMill"), drive.km},
        {QStringLiteral("C_AOil"), drive.fuelMl / 1000.0},
    };
}

// Null when find rejects the serial; otherwise a reading stamped with the anchor time.
QJsonValue currentState(Histories &histories, const ServiceSimulator::Call &call)
{
    const auto [device, history] = histories.find(call, call.body().value(kSerial));
    if (!history)
        return QJsonValue::Null;
    return QJsonObject{
        {kSerial, device->serialNumber},
        {QStringLiteral("ObdInfo"), history->currentReading()},
        {QStringLiteral("UpdateTime"), AspNetJson::date(histories.anchorMs())},
        {QStringLiteral("IsRun"), true},
        {QStringLiteral("Mil"), history->mileage()},
        {QStringLiteral("ObdErrorCode"), QString()},
    };
}

// One row per examination item, in the items' order; item 55, for example, takes the reading's
// "V055".
QJsonValue examination(Histories &histories, const ServiceSimulator::Call &call)
{
    const auto [device, history] = histories.find(call, call.body().value(kSerial));
    if (!history)
        return QJsonValue::Null;
    const QJsonObject reading = history->currentReading();
    const QString updated = AspNetJson::date(histories.anchorMs());
    QJsonArray items;
    for (const ObdHistory::Item &item : ObdHistory::examinationItems()) {
        const QString member = QStringLiteral("V%1").arg(item.value, 3, 10, QLatin1Char('0'));
        items.append(QJsonObject{
            {QStringLiteral("_id"), member},
            {QStringLiteral("Value"), reading.value(member)},
            {QStringLiteral("Name"), QString::fromUtf8(item.name)},
            {QStringLiteral("UpdateTime"), updated},
            {QStringLiteral("Danwei"), QString::fromUtf8(item.unit)},
        });
    }
    return items;
}

// Overlap test with open bounds: a missing start or end lets everything through. A span ending
// exactly at start is left out; one starting exactly at end is kept.
bool within(qint64 fromMs, qint64 toMs, const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)
{
    return (!start || toMs > start->toMSecsSinceEpoch()) && (!end || fromMs <= end->toMSecsSinceEpoch());
}

// Filters and paging arrive inside the member "opt".
QJsonValue driveRecords(Histories &histories, const ServiceSimulator::Call &call)
{
    const QJsonObject opt = call.body().value(QLatin1String("opt")).toObject();
    const auto [device, history] = histories.find(call, opt.value(kSerial));
    if (!history)
        return ReportQuery::page(0, {});

    const std::optional<QDateTime> start = ReportQuery::requestTime(opt.value(QLatin1String("StartTime")));
    const std::optional<QDateTime> end = ReportQuery::requestTime(opt.value(QLatin1String("EndTime")));
    // Indices into the newest-first drives, so every page keeps newest first.
    QList<int> matching;
    for (int i = 0; i < history->drives().size(); ++i) {
        const ObdHistory::Drive &drive = history->drives().at(i);
        if (within(drive.startMs, drive.endMs, start, end))
            matching.append(i);
    }
    // window gives the first matching index and the row count for the requested page.
    const ReportQuery::Window window = ReportQuery::window(opt.value(QLatin1String("PageIndex")),
                                                           opt.value(QLatin1String("PageSize")), matching.size());
    QJsonArray rows;
    for (qsizetype i = window.first; i < window.first + window.count; ++i)
        rows.append(driveRow(*history, history->drives().at(matching.at(i))));
    // The total is the number of matching drives, not the rows of this page.
    return ReportQuery::page(matching.size(), rows);
}

// Answers an empty list, not null, when find rejects the serial, and applies no paging.
QJsonValue mileageDays(Histories &histories, const ServiceSimulator::Call &call)
{
    const QJsonObject opt = call.body().value(QLatin1String("opt")).toObject();
    const auto [device, history] = histories.find(call, opt.value(kSerial));
    QJsonArray days;
    if (!history)
        return days;

    const std::optional<QDateTime> start = ReportQuery::requestTime(opt.value(QLatin1String("StartTime")));
    const std::optional<QDateTime> end = ReportQuery::requestTime(opt.value(QLatin1String("EndTime")));
    for (const ObdHistory::Day &day : history->days()) {
        // The next local midnight rather than 24 hours later, so a day whose clock shifts ends at
        // the right time.
        const qint64 dayEnd = QDateTime::fromMSecsSinceEpoch(day.startMs).date().addDays(1).startOfDay().toMSecsSinceEpoch();
        if (!within(day.startMs, dayEnd, start, end))
            continue;
        days.append(QJsonObject{
            {QStringLiteral("_Id"), ReportQuery::objectId(~DemoPictures::seedOf(device->serialNumber), quint64(day.startMs))},
            {kSerial, device->serialNumber},
            {QStringLiteral("DateTime"), AspNetJson::date(day.startMs)},
            {QStringLiteral("AVV041"), day.km},
            {QStringLiteral("ALV045"), day.fuelMl},
            {QStringLiteral("DeviceName"), device->name},
            {QStringLiteral("DeviceType"), QString::number(device->typeId)},
            {QStringLiteral("UserLoginName"), device->owner},
        });
    }
    return days;
}
} // namespace

// One Histories object shared by the four handlers, so a history built for one report serves the
// others.
void ObdOperations::install(ServiceSimulator &simulator)
{
    auto histories = std::make_shared<Histories>(simulator);
    simulator.addOperation(QStringLiteral("GetOBDStateInfoDeviceState"),
                           [histories](const ServiceSimulator::Call &call) { return currentState(*histories, call); });
    simulator.addOperation(QStringLiteral("GetKVD913KVD913Resp"),
                           [histories](const ServiceSimulator::Call &call) { return examination(*histories, call); });
    simulator.addOperation(QStringLiteral("SearchDriverRecord"),
                           [histories](const ServiceSimulator::Call &call) { return driveRecords(*histories, call); });
    simulator.addOperation(QStringLiteral("SearchRep_OBDMilList"),
                           [histories](const ServiceSimulator::Call &call) { return mileageDays(*histories, call); });
}
