#pragma once

#include "DeviceListRecords.h"
#include "EasyUIDataGrid.h"
#include "RecordFields.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace Tool {

// One position object inside another answer: none for null; an absent value (or another kind than an
// object) gives a record whose fields are all without value.
std::optional<Lo_Location> readLo_LocationFromObj(const QJsonValue &value);

// "GetDeviceList" and "GetODBDeviceList" as one page of rows; none for a blank answer, text that is not
// JSON, or a "d" that is missing, null or not an object.
std::optional<EasyUIDataGrid<MobileDeviceAndLocation>> readDeviceListFromJson(const QString &text);

// An answer whose "d" is a list of position objects; none when "d" is missing, null or not a list.
// A null element gives a record without values, so positions keep their indices.
std::optional<QList<Lo_Location>> readLocationArrayFromJson(const QString &text);

} // namespace Tool

// The member spellings of device list rows and position objects; the readers and their tests share them.
namespace DeviceListFields {
const RecordFields<MobileDeviceAndLocation> &deviceListRow();
const RecordFields<Lo_Location> &lo_Location();
} // namespace DeviceListFields
