/*
 * Installs the "SetKVD913DOpt" operation on the simulator and carries it out. Each call's "opt"
 * object is checked against a fixed table of known members and their kinds, and converted to the
 * form the detail answer holds. The members are then written one by one into the device's
 * "KVD913Device_Config" values. Every member is converted before any write, so a refused value
 * leaves the config unchanged.
 */
#include "VehicleOptionOperations.h"

#include "AspNetJson.h"
#include "CommandArgs.h"
#include "DemoDevices.h"

#include <QDateTime>

namespace {

const QString kConfig = QStringLiteral("KVD913Device_Config");
const QString kSerial = QStringLiteral("Serialnumber");

enum class Kind { TextOrNumber, Number, Text, Date, Switch };

struct Member
{
    const char *name;
    Kind kind;
};

// Only these members are read from opt; any other key in it is ignored.
constexpr Member kMembers[] = {
    {"CartTId", Kind::TextOrNumber}, {"Mil", Kind::Number},     {"CarCode", Kind::Text},
    {"CarBodyCode", Kind::Text},     {"BuyTime", Kind::Date},   {"AlV1", Kind::Switch},
    {"AlV2", Kind::Switch},          {"AlV3", Kind::Switch},    {"AlV4", Kind::Switch},
};

// Checks only the JSON type: dates and switches arrive as strings here, and stored() judges their
// content later.
bool hasKind(const QJsonValue &value, Kind kind)
{
    switch (kind) {
    case Kind::TextOrNumber: return value.isString() || value.isDouble();
    case Kind::Number: return value.isDouble();
    case Kind::Text:
    case Kind::Date:
    case Kind::Switch: return value.isString();
    }
    return false;
}

// The value as the detail answer carries it: dates in the service's form, switches as booleans.
std::optional<QJsonValue> stored(const QJsonValue &value, Kind kind)
{
    if (kind == Kind::Date) {
        // The phone writes the local time of the machine it shares with the simulator.
        const std::optional<qint64> time = AspNetJson::localTime(value.toString());
        if (!time)
            return std::nullopt;
        return AspNetJson::date(*time);
    }
    if (kind == Kind::Switch) {
        // Only the exact strings "True" and "False" count; "true" or "1" yield nothing, which
        // storedForm turns into a refusal.
        if (value.toString() == QLatin1String("True"))
            return true;
        if (value.toString() == QLatin1String("False"))
            return false;
        return std::nullopt;
    }
    return value;
}

} // namespace

void VehicleOptionOperations::install(ServiceSimulator &simulator)
{
    simulator.addOperation(QStringLiteral("SetKVD913DOpt"), [&simulator](const ServiceSimulator::Call &call) {
        return setOptions(simulator, call);
    });
}

std::optional<QJsonObject> VehicleOptionOperations::storedForm(const QJsonObject &opt, CommandArgs &args)
{
    QJsonObject changes;
    bool refused = false;
    for (const Member &member : kMembers) {
        const QString name = QString::fromLatin1(member.name);
        const QJsonValue value = opt.value(name);
        if (value.isUndefined())
            continue;
        if (value.isNull()) {
            changes.insert(name, QJsonValue::Null);
            continue;
        }
        // A wrong-typed member is marked on args but does not set refused, so the loop goes on
        // through the remaining members.
        if (!hasKind(value, member.kind)) {
            args.markMalformed(QStringLiteral("opt.") + name);
            continue;
        }
        const std::optional<QJsonValue> form = stored(value, member.kind);
        if (form)
            changes.insert(name, *form);
        else
            refused = true;
    }
    // One unreadable date or switch drops the whole change set, including members that converted
    // well.
    if (refused)
        return std::nullopt;
    return changes;
}

QJsonValue VehicleOptionOperations::setOptions(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const QJsonObject opt = args.object(QStringLiteral("opt"));
    const std::optional<QJsonObject> changes = args.malformed() ? std::nullopt : storedForm(opt, args);
    DemoDevices &devices = DemoDevices::of(simulator);
    // The device check runs first, so it happens even when the options were refused; either
    // failure answers false without writing anything.
    if (!args.device(devices, serial, {13, 21}) || !changes)
        return false;
    for (auto it = changes->constBegin(); it != changes->constEnd(); ++it)
        devices.setConfigValue(serial, kConfig, it.key(), it.value());
    return true;
}
