#pragma once

#include "EasyUIDataGrid.h"
#include "ReportRecords.h"

#include <QString>

#include <optional>

namespace ObdItemsReading {

// "GetKVD913KVD913Resp" for the data list: a blank answer, or a JSON object whose "d" is absent or null,
// holds no items (an empty page); anything else that the item reader cannot read is none, a failure.
std::optional<EasyUIDataGrid<GetKVD913KVD913RespData>> read(const QString &text);

} // namespace ObdItemsReading
