/*
 * Registers the device-setting operations. Each handler reads its arguments through CommandArgs
 * and uses args.device to check the serial against the device types allowed. It then validates the
 * values and either writes one config value of a family with setConfigValue or keeps the setting
 * with holdSetting. A rejected call answers false as "d". addChoice and addInterval build generic
 * handlers from a member name, a type list, a check and a storage place.
 */
#include "SettingOperations.h"

#include "CommandArgs.h"
#include "DemoDevices.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Members and config families read and written by several handlers below.
const QString kSerial = QStringLiteral("Serialnumber");
const QString k007Config = QStringLiteral("KVD007Device_Config");
const QString k008Config = QStringLiteral("KVD008_DeviceConfig");

} // namespace

void SettingOperations::install(ServiceSimulator &simulator)
{
    simulator.addOperation(QStringLiteral("KVD008SetCenter"), [&simulator](const ServiceSimulator::Call &call) {
        return setCenter(simulator, call);
    });
    simulator.addOperation(QStringLiteral("QuenloSetCenterNo"), [&simulator](const ServiceSimulator::Call &call) {
        return quenloNumber(simulator, call, QStringLiteral("QuenloSetCenterNo"), kSerial);
    });
    simulator.addOperation(QStringLiteral("QuenloSetListen"), [&simulator](const ServiceSimulator::Call &call) {
        // so spelt by the service
        return quenloNumber(simulator, call, QStringLiteral("QuenloSetListen"), QStringLiteral("Serialumber"));
    });
    simulator.addOperation(QStringLiteral("KVD008SetListenNumber"), [&simulator](const ServiceSimulator::Call &call) {
        return setListenNumber(simulator, call);
    });
    simulator.addOperation(QStringLiteral("KVD008SetPhoneNumber"), [&simulator](const ServiceSimulator::Call &call) {
        return setPhoneNumber(simulator, call);
    });
    // The KVD007 interval is stored in the KVD007 config as intervalTime.
    addInterval(simulator, QStringLiteral("KVD007SetTBRENMARKIntervalforContinuousTracking"),
                QStringLiteral("ConTimeSpan"), {2, 7, 13, 16, 18, 20}, k007Config, QStringLiteral("intervalTime"));
    // An empty family makes addInterval keep the setting under the operation's name rather than
    // write a config value.
    addInterval(simulator, QStringLiteral("KVD606SetUploadTime"), QStringLiteral("time"), {13, 18}, {}, {});
    addInterval(simulator, QStringLiteral("QuenloSetinterval"), QStringLiteral("interval"), {4}, {}, {});
    // These types differ from kNumberFamilies007, which also holds type 16; this list is used only
    // by the two KVD007 choice operations.
    const QList<int> families007{2, 7, 13, 18, 20, 21};
    simulator.addOperation(QStringLiteral("KVD007SetAuthorizedPhoneNumber"),
                           [&simulator](const ServiceSimulator::Call &call) { return setAuthorizedNumber(simulator, call); });
    simulator.addOperation(QStringLiteral("KVD007SetTelephoneNumberforWiretapping"),
                           [&simulator](const ServiceSimulator::Call &call) { return setWiretapNumber(simulator, call); });
    // Accepted speeds run 0 to 200 in steps of 10, e.g. 120 passes, 125 and 210 fail.
    addChoice(simulator, QStringLiteral("KVD007ConfigOverSpeedAlarm"), QStringLiteral("Speed"), families007,
              [](qint64 speed) { return speed >= 0 && speed <= 200 && speed % 10 == 0; }, k007Config,
              QStringLiteral("OverSpeed"));
    // 0 passes, as does 60 to 220 in steps of 10; e.g. 50 and 65 fail.
    addChoice(simulator, QStringLiteral("KVD008SetOverSpeedAlarm"), QStringLiteral("OverSpeed"), {33, 35},
              [](qint64 speed) { return speed == 0 || (speed >= 60 && speed <= 220 && speed % 10 == 0); }, k008Config,
              QStringLiteral("SPEEDING"));
    addChoice(simulator, QStringLiteral("KVD008SetVibration"), QStringLiteral("Vibration"), {33, 35},
              [](qint64 level) { return level >= 1 && level <= 5; }, k008Config, QStringLiteral("VIBRATION"));
    // Only 0, 30, 50, 100 and 200 pass.
    addChoice(simulator, QStringLiteral("KVD007SetMovementAler"), QStringLiteral("Length"), families007,
              [](qint64 length) { return length == 0 || length == 30 || length == 50 || length == 100 || length == 200; },
              k007Config, QStringLiteral("MoveAlarm"));
    addInterval(simulator, QStringLiteral("KVD008SetInterval"), QStringLiteral("Interval"), {33, 35}, k008Config,
                QStringLiteral("TIMER"));
}

void SettingOperations::addChoice(ServiceSimulator &simulator, const QString &name, const QString &member,
                                  const QList<int> &types, const std::function<bool(qint64)> &rule,
                                  const QString &family, const QString &storedKey)
{
    // Everything except the simulator is captured by value, so the handler keeps its own copies
    // after install returns.
    simulator.addOperation(name, [&simulator, member, types, rule, family, storedKey](const ServiceSimulator::Call &call)
                                     -> QJsonValue {
        CommandArgs args(call);
        const QString serial = args.text(kSerial);
        const qint64 chosen = args.integer(member);
        DemoDevices &devices = DemoDevices::of(simulator);
        // The device check runs first; a value that passes is stored as decimal text, e.g. 80 as
        // "80".
        if (!args.device(devices, serial, types) || !rule(chosen))
            return false;
        return devices.setConfigValue(serial, family, storedKey, QString::number(chosen));
    });
}

void SettingOperations::addInterval(ServiceSimulator &simulator, const QString &name, const QString &member,
                                    const QList<int> &types, const QString &family, const QString &storedKey)
{
    simulator.addOperation(name, [&simulator, name, member, types, family, storedKey](const ServiceSimulator::Call &call)
                                     -> QJsonValue {
        CommandArgs args(call);
        const QString serial = args.text(kSerial);
        const qint64 interval = args.integer(member);
        // held is built before validation and used only when no family is given; only the
        // "interval" member also carries a count.
        QJsonObject held{{member, interval}};
        if (member == QLatin1String("interval"))
            held.insert(QStringLiteral("count"), args.integer(QStringLiteral("count")));
        DemoDevices &devices = DemoDevices::of(simulator);
        // The interval must lie from 1 to the largest int; e.g. 0 or -5 answers false.
        if (!args.device(devices, serial, types) || interval < 1 || interval > std::numeric_limits<int>::max())
            return false;
        if (family.isEmpty())
            return devices.holdSetting(serial, name, held);
        return devices.setConfigValue(serial, family, storedKey, QString::number(interval));
    });
}

bool SettingOperations::isPhoneNumber(const QString &text)
{
    // "$" would also match before a final line break.
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("\\+?[0-9]{3,20}")));
    // An empty text passes, as do 3 to 20 digits with an optional leading plus; e.g. "+441234567"
    // passes, while "12" and "12-34" fail.
    return text.isEmpty() || rule.match(text).hasMatch();
}

QJsonValue SettingOperations::setCenter(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const QString number = args.text(QStringLiteral("CenterNum"));
    DemoDevices &devices = DemoDevices::of(simulator);
    // Accepted for device types 3, 6, 33 and 35; the number goes to the KVD008 config as
    // CenterNum.
    if (!args.device(devices, serial, {3, 6, 33, 35}) || !isPhoneNumber(number))
        return false;
    return devices.setConfigValue(serial, k008Config, QStringLiteral("CenterNum"), number);
}

QJsonValue SettingOperations::quenloNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call,
                                           const QString &operation, const QString &serialKey)
{
    CommandArgs args(call);
    const QString serial = args.text(serialKey);
    const QString number = args.text(QStringLiteral("PhoneNum"));
    DemoDevices &devices = DemoDevices::of(simulator);
    // Only type 4 devices; the number is kept under the operation's name rather than written to a
    // config family.
    if (!args.device(devices, serial, {4}) || !isPhoneNumber(number))
        return false;
    return devices.holdSetting(serial, operation, {{QStringLiteral("PhoneNum"), number}});
}

QJsonValue SettingOperations::setListenNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const QString number = args.text(QStringLiteral("ListenNumber"));
    DemoDevices &devices = DemoDevices::of(simulator);
    // Only type 33 devices accept a listen number.
    if (!args.device(devices, serial, {33}) || !isPhoneNumber(number))
        return false;
    return devices.setConfigValue(serial, k008Config, QStringLiteral("ListenNumber"), number);
}

namespace {

// The phone's number families: the KVD007 page serves type 2, the New006 page the others.
const QList<int> kNumberFamilies007{2, 7, 13, 16, 18, 20, 21};

} // namespace

// ButtonNum 1 is the SOS key, 2 to 4 keys 1 to 3; both numbers of the key are set.
QJsonValue SettingOperations::setAuthorizedNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const qint64 button = args.integer(QStringLiteral("ButtonNum"));
    const QString sms = args.text(QStringLiteral("phonenumberforreceivingSMS"));
    const QString voice = args.text(QStringLiteral("phonenumberforreceivingcall"));
    DemoDevices &devices = DemoDevices::of(simulator);
    // The button must be 1 to 4, and both numbers must pass isPhoneNumber before anything is
    // written.
    if (!args.device(devices, serial, kNumberFamilies007) || button < 1 || button > 4 || !isPhoneNumber(sms)
        || !isPhoneNumber(voice))
        return false;
    // Button 1 gives "KeySOS", buttons 2 to 4 give "Key1" to "Key3", so e.g. button 3 writes
    // Key2SMSNo and Key2CallNo.
    const QString key = button == 1 ? QStringLiteral("KeySOS") : QStringLiteral("Key%1").arg(button - 1);
    // The answer is the result of the second write only; the first write's result is dropped.
    devices.setConfigValue(serial, k007Config, key + QStringLiteral("SMSNo"), sms);
    return devices.setConfigValue(serial, k007Config, key + QStringLiteral("CallNo"), voice);
}

QJsonValue SettingOperations::setWiretapNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call)
{
    CommandArgs args(call);
    const QString serial = args.text(kSerial);
    const QString number = args.text(QStringLiteral("TelNumber"));
    DemoDevices &devices = DemoDevices::of(simulator);
    if (!args.device(devices, serial, kNumberFamilies007) || !isPhoneNumber(number))
        return false;
    return devices.setConfigValue(serial, k007Config, QStringLiteral("ListenNum"), number);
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
    // Opt must be exactly "A" and the password must pass isDevicePassword.
    if (!args.device(devices, serial, {3, 6}) || !devices.isDevicePassword(password)
        || opt != QLatin1String("A"))
        return false;
    // All four numbers are checked before any write, so a bad one leaves every stored number
    // unchanged.
    for (const QString &number : numbers) {
        if (!isPhoneNumber(number))
            return false;
    }
    // Tel1 to Tel4 go to SOSNum1 to SOSNum4; the write results are dropped and the answer is
    // always true.
    for (int n = 1; n <= 4; ++n)
        devices.setConfigValue(serial, k008Config, QStringLiteral("SOSNum%1").arg(n), numbers.at(n - 1));
    return true;
}
