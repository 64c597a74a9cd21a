#pragma once

#include <QJsonValue>
#include <QString>

// The value kinds of record fields: how a member's JSON value becomes a field.
namespace ValueKinds {

// "text, number": the value as it came; absent and null both give Null, the "without value" of records
// (a default-constructed QJsonValue field is without value too).
QJsonValue textNumber(const QJsonValue &value);
inline bool hasValue(const QJsonValue &value) { return !value.isNull() && !value.isUndefined(); }

// Signed 32-bit: a number truncated toward zero (saturating), true as 1, a text's leading
// decimal number after leading blanks; 0 for anything else.
int integer(const QJsonValue &value);

// Double, read the same way; 0.0 for anything else.
double real(const QJsonValue &value);

// True when the integer value is not 0.
bool boolean(const QJsonValue &value);

// A text or number field as the user sees it; the empty text without value.
QString display(const QJsonValue &value);

// The leading decimal number of a text (leading blanks skipped, optional sign); 0 when there is none.
double leadingNumber(QStringView text);

} // namespace ValueKinds
