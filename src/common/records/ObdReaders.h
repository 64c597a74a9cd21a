#pragma once

#include "ObdRecords.h"
#include "RecordFields.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace Tool {

// One reading from a decoded member ("ObdInfo", "StartObdInfo", "EndObdInfo"): none for the JSON null;
// an absent member, or a value that is not an object, gives a reading whose values are all absent.
std::optional<OBDInfo> readOBDInfoFromObj(const QJsonValue &value);

} // namespace Tool

// The member spellings of a reading; the reader and its tests share them.
namespace ObdFields {

using Value = std::optional<QString> OBDInfo::*;

// The field of value n (1 to 67), nullptr for any other n.
Value value(int n);
// "V" and n in three digits.
QString member(int n);

const RecordFields<OBDInfo> &reading();

} // namespace ObdFields
