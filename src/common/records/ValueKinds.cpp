/*
 * Turns JSON member values into integers, doubles, booleans and display text, leniently: a text is
 * read by its leading number, and anything unreadable gives 0 or the empty text. real and integer
 * share leadingNumber, which hands the number's ASCII characters to std::from_chars; integer first
 * cuts a text down with leadingInteger, and boolean builds on integer.
 */
#include "ValueKinds.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Keeps leading blanks, one sign and ASCII digits only, so "  -12.9" gives "  -12"; a lone sign
// stays, and leadingNumber then reads it as 0.
QStringView leadingInteger(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && (text[end] == QLatin1Char(' ') || text[end] == QLatin1Char('\t')))
        ++end;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 0x80)
        ++end;
    return text.first(end);
}

} // namespace

namespace ValueKinds {

QJsonValue textNumber(const QJsonValue &value)
{
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

double leadingNumber(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
        ++start;
    // The number's characters are ASCII; copy just those so from_chars can read them.
    QByteArray digits;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() > 0x7f)
            break;
        const char ch = char(c.unicode());
        // A sign counts only first or right after an exponent mark, so "1e-3" is taken whole while
        // "3-4" stops at "3"; from_chars then reads the longest number it can, so "1.2.3" yields
        // 1.2.
        const bool part = (ch >= '0' && ch <= '9') || ch == '.' || ch == 'e' || ch == 'E'
                          || ((ch == '-' || ch == '+') && (i == start || digits.endsWith('e') || digits.endsWith('E')));
        if (!part)
            break;
        digits.append(ch);
    }
    const char *begin = digits.constData();
    // from_chars does not accept a leading '+', so it is stepped over.
    if (digits.startsWith('+'))
        ++begin;
    double result = 0;
    const auto [end, error] = std::from_chars(begin, digits.constData() + digits.size(), result);
    // An empty run, a text such as "e5" or ".", and an out-of-range exponent such as "1e999" all
    // give 0.
    if (error != std::errc() || end == begin || !std::isfinite(result))
        return 0;
    return result;
}

double real(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QJsonValue::String:
        return leadingNumber(value.toString());
    default:
        return 0.0;
    }
}

int integer(const QJsonValue &value)
{
    // A text's integer stops at its first non-digit ("1e3" gives 1, as "12.9" gives 12).
    const double number = value.isString() ? std::trunc(leadingNumber(leadingInteger(value.toString())))
                                           : std::trunc(real(value));
    if (std::isnan(number))
        return 0;
    // Saturates instead of overflowing the cast: 3e9 gives 2147483647.
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

bool boolean(const QJsonValue &value)
{
    // Truncation makes 0.9 or the text "0.7" false, while "2abc" is true.
    return integer(value) != 0;
}

QString display(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // The C locale keeps '.' as the separator whatever the user's locale; 15 significant
        // digits print 3.0 as "3" and 0.1 as "0.1".
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

} // namespace ValueKinds
