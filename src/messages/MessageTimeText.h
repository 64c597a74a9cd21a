#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The times of messages as the tab and the bubbles show them, in the local zone. Ages are counted in whole
// 24-hour periods (not calendar days); a time ahead of now gives a negative age.
namespace MessageTimeText {

// Whole days of age: the seconds between the two, cut to a signed 32-bit number, divided toward zero.
int ageInDays(const QDateTime &time, const QDateTime &now);

// The message tab: "HH:mm" today, the text of "message_time" one day old, else the pattern of "message_date".
QString tabText(const std::optional<QDateTime> &time, const QDateTime &now);

// A bubble's time line: "HH:mm" today, the text of "message_bubble_yesterday" with that time one day old,
// else the pattern of "message_bubble_date".
QString bubbleText(const std::optional<QDateTime> &time, const QDateTime &now);

// "HH:mm" in the local zone; the conversation shows a time line where this changes.
QString clockText(const QDateTime &time);

} // namespace MessageTimeText
