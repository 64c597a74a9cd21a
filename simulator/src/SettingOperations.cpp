#include "SettingOperations.h"

#include "CommandArgs.h"
#include "CommandOperations.h"
#include "DemoDevices.h"

#include <QRegularExpression>

namespace {

const QString kSerial = QStringLiteral("Serialnumber");
const QString k008Config = QStringLiteral("KVD008_DeviceConfig");

} // namespace

void SettingOperations::install(ServiceSimulator &simulator)
{
    simulator.addOperation(QStringLiteral("KVD008SetCenter"), [&simulator](const ServiceSimulator::Call &call) {
        return setCenter(simulator, call);
    });
    simulator.addOperation(QStringLiteral("QuenloSetCenterNo"), [&simulator](const ServiceSimulator::Call &call) {
        return quenloNumber(simulator, call, kSerial);
    });
    simulator.addOperation(QStringLiteral("QuenloSetListen"), [&simulator](const ServiceSimulator::Call &call) {
        return quenloNumber(simulator, call, QStringLiteral("Serialumber"));   // so spelt by the service
    });
    simulator.addOperation(QStringLiteral("KVD008SetListenNumber"), [&simulator](const ServiceSimulator::Call &call) {
        return setListenNumber(simulator, call);
    });
    simulator.addOperation(QStringLiteral("KVD008SetPhoneNumber"), [&simulator](const ServiceSimulator::Call &call) {
        return setPhoneNumber(simulator, call);
    });
}

bool SettingOperations::isPhoneNumber(const QString &text)
{
    static const QRegularExpression rule(QStringLiteral("^\\+?[0-9]{3,20}$"));
    return text.isEmpty() || rule.match(text).hasMatch();
}

QJsonValue SettingOperations::setCenter(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const QString number = args.text(QStringLiteral("CenterNum"));
    DemoDevices &devices = DemoDevices::of(simulator);
    if (!args.device(devices, serial, {3, 6, 33, 35}) || !isPhoneNumber(number))
        return false;
    return devices.setConfigValue(serial, k008Config, QStringLiteral("CenterNum"), number);
}

QJsonValue SettingOperations::quenloNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call,
                                           const QString &serialKey)
{
    CommandArgs args(call);
    const QString serial = args.text(serialKey);
    const QString number = args.text(QStringLiteral("PhoneNum"));
    return args.device(DemoDevices::of(simulator), serial, {4}) && isPhoneNumber(number);
}

QJsonValue SettingOperations::setListenNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const QString number = args.text(QStringLiteral("ListenNumber"));
    DemoDevices &devices = DemoDevices::of(simulator);
    if (!args.device(devices, serial, {33}) || !isPhoneNumber(number))
        return false;
    return devices.setConfigValue(serial, k008Config, QStringLiteral("ListenNumber"), number);
}

// Numbers 1 to 4 of the KVD008 family, all four sent each time.
QJsonValue SettingOperations::setPhoneNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const QString password = args.text(QStringLiteral("Password"));
    const QString opt = args.text(QStringLiteral("Opt"));
    QStringList numbers;
    for (int n = 1; n <= 4; ++n)
        numbers << args.text(QStringLiteral("Tel%1").arg(n));
    DemoDevices &devices = DemoDevices::of(simulator);
    if (!args.device(devices, serial, {3, 6}) || password != QLatin1String(CommandOperations::kDevicePassword)
        || opt != QLatin1String("A"))
        return false;
    for (const QString &number : numbers) {
        if (!isPhoneNumber(number))
            return false;
    }
    for (int n = 1; n <= 4; ++n)
        devices.setConfigValue(serial, k008Config, QStringLiteral("SOSNum%1").arg(n), numbers.at(n - 1));
    return true;
}
