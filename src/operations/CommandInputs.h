#pragma once

#include <QString>

#include <optional>

// The typed values of the command popups, checked before anything is sent.
namespace CommandInputs {

// A phone number as the devices take it: trimmed; empty (clears the number) or an optional "+" and 3 to 20
// digits. None when the text is neither.
std::optional<QString> phoneNumber(const QString &typed);

// A whole number read from its leading digits (" 45abc" is 45), accepted from 1 to 2147483647; none for
// anything else (empty, no leading digits, 0, negative, beyond the range).
std::optional<int> positiveInteger(const QString &typed);

} // namespace CommandInputs
