#pragma once

#include "EasyUIDataGrid.h"
#include "SimHistoryRecords.h"

#include <QString>

#include <optional>

// The SIM line of the home screen's device panel.
namespace SimBalance {

// From the first record of a "SearchEUnicomHistory" page: the balance with six decimals when above 0,
// the amount owed when 0 or below, "balance_no" without a page (a "d" that holds none), when its total is below
// 1, or when it carries no record.
QString text(const std::optional<EasyUIDataGrid<MobileCartHistore>> &page);

// The line of a device without a SIM phone number.
QString noNumberText();

} // namespace SimBalance
