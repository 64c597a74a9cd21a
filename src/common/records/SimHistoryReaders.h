#pragma once

#include "EasyUIDataGrid.h"
#include "RecordFields.h"
#include "SimHistoryRecords.h"

#include <QString>

#include <optional>

namespace Tool {

// "SearchEUnicomHistory" as a page of bill records; none for a blank or unreadable answer or a "d" that
// is absent, null or not an object.
std::optional<EasyUIDataGrid<MobileCartHistore>> readMobileCartHistoryFromJson(const QString &text);

} // namespace Tool

// The member spellings of a bill record; the reader and its tests share them.
namespace SimHistoryFields {
const RecordFields<MobileCartHistore> &mobileCartHistore();
} // namespace SimHistoryFields
