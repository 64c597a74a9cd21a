#pragma once

#include "FamilyConfigRecords.h"

#include <QJsonObject>
#include <QString>

// The "opt" object of "SetKVD913DOpt": the vehicle options of an OBD device, sent whole with every
// switch change.
namespace VehicleOptions {

inline constexpr int kSwitchCount = 4;

// "AlV1" to "AlV4" for the switches 0 to 3.
QString switchMember(int index);
// The record's flag of a switch; none for an index outside 0-3.
bool *switchFlag(KVD913DeviceConfig &config, int index);
// "True" / "False", as the service takes the switches.
QString switchText(bool on);

// The nine members from the vehicle settings of a detail record. No settings: the four switches "False"
// and nothing else. A member the answer did not carry is left out (the service keeps its value); one that
// came as null goes out as null. "Mil" goes out as a number (a text that is not one is left out),
// "BuyTime" as the local "MM/dd/yyyy HH:mm:ss"; the switches always as "True"/"False".
QJsonObject fromConfig(const KVD913DeviceConfig *config);

} // namespace VehicleOptions
