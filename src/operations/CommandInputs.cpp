/*
 * Checks text typed into the command popups, giving none when a value is unacceptable.
 */
#include "CommandInputs.h"

#include <QRegularExpression>

#include <limits>

namespace CommandInputs {

std::optional<QString> phoneNumber(const QString &typed)
{
    // "12" fails (only 2 digits), and " +86123 " passes as "+86123" once trimmed.
    static const QRegularExpression rule(QStringLiteral("^\\+?[0-9]{3,20}$"));
    const QString number = typed.trimmed();
    // Empty text passes as empty.
    if (number.isEmpty() || rule.match(number).hasMatch())
        return number;
    return std::nullopt;
}

std::optional<int> positiveInteger(const QString &typed)
{
    qsizetype at = 0;
    while (at < typed.size() && typed.at(at).isSpace())
        ++at;
    if (at < typed.size() && typed.at(at) == QLatin1Char('+'))
        ++at;
    qint64 value = 0;
    qsizetype digits = 0;
    for (; at < typed.size() && typed.at(at) >= QLatin1Char('0') && typed.at(at) <= QLatin1Char('9'); ++at, ++digits) {
        value = value * 10 + (typed.at(at).unicode() - u'0');
        // Checked on every digit while value is still at most INT_MAX, so value * 10 + 9 never
        // leaves qint64. "2147483648" gives none.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    // "0" and "+" give none.
    if (digits == 0 || value < 1)
        return std::nullopt;
    return int(value);
}

} // namespace CommandInputs
