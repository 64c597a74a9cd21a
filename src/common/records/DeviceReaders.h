#pragma once

#include "DeviceRecords.h"
#include "RecordFields.h"

#include <QString>

#include <memory>

namespace Tool {

// "GetDeviceDetial" as a new device with its last position and family settings; nullptr for a blank
// answer, text that is not JSON, or a "d" that is missing, null or not an object.
std::shared_ptr<Device> readDeviceDetailFromJson(const QString &text);

} // namespace Tool

// The member spellings of the device detail; the reader and its tests share them.
namespace DeviceFields {
const RecordFields<Device> &device();
const RecordFields<LastLocation> &lastLocation();
} // namespace DeviceFields
