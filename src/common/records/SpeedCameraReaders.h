#pragma once

#include "EasyUIDataGrid.h"
#include "RecordFields.h"
#include "SpeedCameraRecords.h"

#include <QString>

#include <optional>

namespace Tool {

// "SearchEDOGData": one page of points. None for a blank or unreadable answer or a "d" that is missing,
// null or no object.
std::optional<EasyUIDataGrid<EDogData>> readEDogDataFromJson(const QString &text);

} // namespace Tool

// The member spellings of a point row; the reader and its tests share them.
namespace SpeedCameraFields {
const RecordFields<EDogData> &eDogData();
} // namespace SpeedCameraFields
