#pragma once

#include "MessageRecords.h"
#include "RecordFields.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tool {

// "PopManyQueryMessage" as the waiting messages in answer order. None for a blank or unreadable answer
// and whenever "d"."total" is 0 (also when "total" or "d" is absent); a non-zero total without "rows"
// gives an empty list.
std::optional<QList<UserMessageQuery>> readUserMessageQueryFromJson(const QString &text);

} // namespace Tool

// The member spellings of a message and of the position attached to it; the reader and its tests
// share them.
namespace MessageFields {
const RecordFields<UserMessageQuery> &userMessageQuery();
// Unlike the position reader of the device lists: no "Address", and blank texts count as absent.
const RecordFields<Lo_Location> &messageLocation();
// Both picture names of every message read.
inline constexpr char kIconName[] = "icon02.png";
} // namespace MessageFields
