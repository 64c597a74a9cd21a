/*
 * Registers the device command operations on a simulator. Plain commands check the body and answer
 * whether the caller may read a device of an allowed type. The GPS and electric commands also
 * write one config value on the demo device, and the radar and sound commands check extra members
 * they then ignore. Every handler reads members through CommandArgs, so a bad member marks the
 * call malformed and the device check that follows refuses. install also installs the setting and
 * vehicle option operations.
 */
#include "CommandOperations.h"

#include "CommandArgs.h"
#include "DemoDevices.h"
#include "SettingOperations.h"
#include "VehicleOptionOperations.h"

namespace {

const QString kSerial = QStringLiteral("Serialnumber");
const QString k007Config = QStringLiteral("KVD007Device_Config");
const QString k008Config = QStringLiteral("KVD008_DeviceConfig");

} // namespace

void CommandOperations::install(ServiceSimulator &simulator)
{
    // The lists are DeviceTypeID values that each command accepts.
    addPlain(simulator, QStringLiteral("KVD007RequestOneSingleLocationReport"), {2, 7, 13, 18, 21});
    addPlain(simulator, QStringLiteral("QuenloCall"), {4});
    addPlain(simulator, QStringLiteral("KVD606SendLuKuang"), {13, 18});
    addPlain(simulator, QStringLiteral("KVD606SendBalance"), {13, 18});
    addPlain(simulator, QStringLiteral("KVD606UpdateData"), {13});
    simulator.addOperation(QStringLiteral("KVD007SetGPSOpen"), [&simulator](const ServiceSimulator::Call &call) {
        return setGpsOpen(simulator, call);
    });
    simulator.addOperation(QStringLiteral("KVD008ElectricClose"), [&simulator](const ServiceSimulator::Call &call) {
        return electric(simulator, call, false);
    });
    simulator.addOperation(QStringLiteral("KVD008ElectricOpen"), [&simulator](const ServiceSimulator::Call &call) {
        return electric(simulator, call, true);
    });
    simulator.addOperation(QStringLiteral("KVD606Rada"), [&simulator](const ServiceSimulator::Call &call) {
        return radar(simulator, call);
    });
    simulator.addOperation(QStringLiteral("KVD007SendSoundCommand"), [&simulator](const ServiceSimulator::Call &call) {
        return soundCommand(simulator, call);
    });
    SettingOperations::install(simulator);
    VehicleOptionOperations::install(simulator);
}

void CommandOperations::addPlain(ServiceSimulator &simulator, const QString &name, const QList<int> &types)
{
    // types is copied into the lambda, and the simulator is held by reference.
    simulator.addOperation(name, [&simulator, types](const ServiceSimulator::Call &call) -> QJsonValue {
        CommandArgs args(call);
        const QString serial = args.text(kSerial);
        // The pointer test becomes the JSON answer true or false.
        return args.device(DemoDevices::of(simulator), serial, types) != nullptr;
    });
}

QJsonValue CommandOperations::setGpsOpen(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    // Only the exact texts "true" and "false" are valid here, whereas radar takes capitalised
    // "True" and "False".
    const bool open = args.choice(QStringLiteral("IsOpen"), {QStringLiteral("true"), QStringLiteral("false")})
                      == QLatin1String("true");
    DemoDevices &devices = DemoDevices::of(simulator);
    // Devices of type 16 or 20 only.
    if (!args.device(devices, serial, {16, 20}))
        return false;
    // The answer is whatever setConfigValue reports.
    return devices.setConfigValue(serial, k007Config, QStringLiteral("GPSState"), open ? 1 : 0);
}

QJsonValue CommandOperations::electric(ServiceSimulator &simulator, const ServiceSimulator::Call &call, bool open)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const QString password = args.text(QStringLiteral("Password"));
    DemoDevices &devices = DemoDevices::of(simulator);
    // The password is checked only after the device has been accepted.
    if (!args.device(devices, serial, {3}) || !devices.isDevicePassword(password))
        return false;
    return devices.setConfigValue(serial, k008Config, QStringLiteral("IsEleOpen"), open ? 1 : 0);
}

QJsonValue CommandOperations::radar(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    // The value is read only so that a missing or unexpected Isopen marks the call malformed.
    args.choice(QStringLiteral("Isopen"), {QStringLiteral("True"), QStringLiteral("False")});
    return args.device(DemoDevices::of(simulator), serial, {13, 18}) != nullptr;
}

QJsonValue CommandOperations::soundCommand(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    // Read only to require a text CommandText; its content is not used.
    args.text(QStringLiteral("CommandText"));
    return args.device(DemoDevices::of(simulator), serial, {2, 13, 18, 20}) != nullptr;
}
