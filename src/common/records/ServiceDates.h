#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The two readers of the service's date texts ("/Date(1389189000000+0800)/").
namespace Tool {
// Fixed prefix: the leading number from position 6, always milliseconds. None for a blank text
// or one shorter than 7 characters; 1970-01-01 UTC when no number stands there.
std::optional<QDateTime> getDateFromStringSince1970(const QString &text);
} // namespace Tool

namespace Helper {
// Between the last "(" and the last ")": 13 or more characters are milliseconds, fewer are seconds.
// None without the parentheses or with only blanks between them.
std::optional<QDateTime> getDateString(const QString &text);
} // namespace Helper
