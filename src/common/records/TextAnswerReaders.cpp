/*
 * Gives the answer's "d" only when it is a string that Helper::isNOTStringNullOrWhitespace
 * accepts; otherwise none.
 */
#include "TextAnswerReaders.h"

#include "HelperSettings.h"
#include "ServiceAnswer.h"

namespace Tool {

std::optional<QString> readFanToJianFrom(const QString &text)
{
    const QJsonValue d = ServiceAnswer::d(text);
    if (!d.isString() || !Helper::isNOTStringNullOrWhitespace(d))
        return std::nullopt;
    return d.toString();
}

} // namespace Tool
