/*
 * Helpers shared by the report operations. They cut row lists into pages and wrap them as
 * {"total", "rows"}, read request dates, build hexadecimal identifiers and local day starts, and
 * read demo devices as Device values. Every device lookup goes through DemoDevices::of(simulator),
 * and the single-device lookups also apply its mayRead rule.
 */
#include "ReportQuery.h"

#include "AspNetJson.h"
#include "DemoDevices.h"
#include "ServiceSimulator.h"

#include <QRegularExpression>

// Example: size 10, index 3, 25 rows gives first 20, count 5; index 5 gives first 25, count 0;
// size 0 gives first 0, count 25.
ReportQuery::Window ReportQuery::window(const QJsonValue &pageIndex, const QJsonValue &pageSize, qsizetype rowCount)
{
    const int size = AspNetJson::toInt(pageSize, 0);
    if (size <= 0)
        return {0, rowCount};
    const qsizetype index = qMax(1, AspNetJson::toInt(pageIndex, 1));
    // Clamping first to rowCount keeps count at zero rather than negative for a page past the end.
    const qsizetype first = qMin(rowCount, (index - 1) * size);
    return {first, qMin<qsizetype>(size, rowCount - first)};
}

QJsonObject ReportQuery::page(qsizetype total, const QJsonArray &rows)
{
    return QJsonObject{{QStringLiteral("total"), qint64(total)}, {QStringLiteral("rows"), rows}};
}

std::optional<QDateTime> ReportQuery::requestTime(const QJsonValue &value)
{
    const QString text = AspNetJson::toText(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // "/Date(ms)/" is read as milliseconds since 1970, sign allowed; any other text falls back to
    // AspNetJson::localTime, and an unreadable one gives none.
    static const QRegularExpression serviceDate(QStringLiteral("^/Date\\((-?\\d+)\\)/$"));
    if (const QRegularExpressionMatch match = serviceDate.match(text); match.hasMatch())
        return QDateTime::fromMSecsSinceEpoch(match.captured(1).toLongLong());
    const std::optional<qint64> local = AspNetJson::localTime(text);
    if (!local)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*local);
}

QString ReportQuery::objectId(quint32 high, quint64 low)
{
    // high is padded to 8 and low to 16 lowercase hex digits, e.g. high 1 and low 255 give
    // "00000001" followed by "00000000000000ff".
    return QStringLiteral("%1%2").arg(high, 8, 16, QLatin1Char('0')).arg(low, 16, 16, QLatin1Char('0'));
}

qint64 ReportQuery::dayStart(qint64 msecsSinceEpoch)
{
    // The moment is converted to local time, its date is taken, and the local midnight of that
    // date is returned.
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).date().startOfDay().toMSecsSinceEpoch();
}

namespace {
ReportQuery::Device fromDemo(const DemoDevice &demo)
{
    ReportQuery::Device device;
    device.serialNumber = demo.Serialnumber;
    device.name = demo.DeviceName;
    device.typeId = demo.DeviceTypeID;
    device.owner = demo.LoginName;
    device.phone = demo.TelPhoneNum;
    device.lat = demo.homeLat;
    device.lng = demo.homeLng;
    return device;
}
} // namespace

std::optional<ReportQuery::Device> ReportQuery::device(ServiceSimulator &simulator, const QString &loginName,
                                                       const QString &serialNumber)
{
    DemoDevices &devices = DemoDevices::of(simulator);
    const DemoDevice *demo = devices.find(serialNumber);
    // An unknown serial and a device the account may not read both give none, so callers cannot
    // tell them apart.
    if (!demo || !devices.mayRead(loginName, serialNumber))
        return std::nullopt;
    return fromDemo(*demo);
}

std::optional<ReportQuery::Device> ReportQuery::deviceByPhone(ServiceSimulator &simulator, const QString &loginName,
                                                              const QString &phone)
{
    // An empty number never matches, so devices without a SIM number are never returned.
    if (phone.isEmpty())
        return std::nullopt;
    DemoDevices &devices = DemoDevices::of(simulator);
    // When several devices share the number, the first readable one in the order of all() wins.
    for (const DemoDevice &demo : devices.all()) {
        if (demo.TelPhoneNum == phone && devices.mayRead(loginName, demo.Serialnumber))
            return fromDemo(demo);
    }
    return std::nullopt;
}

QList<ReportQuery::Device> ReportQuery::devicesOf(ServiceSimulator &simulator, const QString &owner)
{
    QList<Device> result;
    // Only devices owned by exactly this account are listed, not those of accounts below it.
    for (const DemoDevice *demo : DemoDevices::of(simulator).ownedBy({owner}))
        result.append(fromDemo(*demo));
    return result;
}
