#pragma once

#include "ObdRecords.h"

#include <QString>

#include <optional>

namespace DashboardReading {

// What an answer of "GetOBDStateInfoDeviceState" says for the dashboard.
struct Answer
{
    // The new reading; none when "d" is null, so the reading shown stays. A "d" whose "ObdInfo" is absent
    // or null gives a reading with every value blank.
    std::optional<OBDInfo> reading;
};

// None for an answer that is not a JSON object with a member "d", or whose "d" is neither null nor an
// object: such an answer says nothing about the vehicle.
std::optional<Answer> read(const QString &text);

} // namespace DashboardReading
