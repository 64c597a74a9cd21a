#pragma once

#include "ServiceSimulator.h"

#include <functional>

// The device settings the phone's number and interval popups send. Served families and value rules as the
// other device commands (CommandOperations): {"d": false} for another family, an unreadable device, a wrong
// "Opt" or password, or a value outside its rule; status 500 for a missing or mistyped member. Accepted
// values of the record's families are stored under the member the phone reads them from; those of type 4
// and the OBD upload time are held by the demo device (DemoDevices::heldSetting), outside every answer.
class SettingOperations
{
public:
    static void install(ServiceSimulator &simulator);

    // Empty, or an optional "+" and 3 to 20 digits.
    static bool isPhoneNumber(const QString &text);

private:
    static QJsonValue setCenter(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    // A number of type 4, held under operation (DemoDevices::heldSetting).
    static QJsonValue quenloNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call,
                                   const QString &operation, const QString &serialKey);
    static QJsonValue setListenNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    // An upload interval member (at least 1) of types; stored as text under storedKey of family when given,
    // else held under the operation's name (DemoDevices::heldSetting).
    static void addInterval(ServiceSimulator &simulator, const QString &name, const QString &member,
                            const QList<int> &types, const QString &family, const QString &storedKey);
    // A whole-number member of types that rule accepts; stored as text under storedKey of family.
    static void addChoice(ServiceSimulator &simulator, const QString &name, const QString &member,
                          const QList<int> &types, const std::function<bool(qint64)> &rule, const QString &family,
                          const QString &storedKey);
    static QJsonValue setAuthorizedNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static QJsonValue setWiretapNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static QJsonValue setPhoneNumber(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
};
