#pragma once

#include "DeviceRecords.h"
#include "PopupKind.h"

#include <memory>

class CommandPopup;

namespace CommandPopups {

// A new popup of kind holding record (the menu's own object), not yet shown; none for a kind this
// version does not make (its menu row then does nothing).
CommandPopup *create(PopupKind kind, std::shared_ptr<Device> record);

} // namespace CommandPopups
