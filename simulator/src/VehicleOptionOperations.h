#pragma once

#include "ServiceSimulator.h"

#include <QJsonObject>

#include <optional>

class CommandArgs;

// "SetKVD913DOpt": the vehicle options of an OBD device (types 13 and 21) under "opt". Every member is
// optional; only those sent change "KVD913Device_Config", a null one stores null. A member of the wrong kind,
// or no "opt" object, is malformed (status 500); a text outside its rule (a date that does not read, a switch
// other than "True"/"False") or a device the session may not read is refused, and nothing is stored.
class VehicleOptionOperations
{
public:
    static void install(ServiceSimulator &simulator);

private:
    // The members of opt as the detail answer holds them; none when a value is outside its rule. Members
    // of the wrong kind are marked malformed on args.
    static std::optional<QJsonObject> storedForm(const QJsonObject &opt, CommandArgs &args);
    static QJsonValue setOptions(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
};
