/*
 * Extracts the "d" member of an answer that parses as a JSON object, returning Undefined for blank
 * or other text.
 */
#include "ServiceAnswer.h"

#include <QJsonDocument>

namespace ServiceAnswer {

QJsonValue d(const QString &text)
{
    if (text.isEmpty())
        return QJsonValue::Undefined;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return QJsonValue::Undefined;
    return document.object().value(QLatin1String("d"));
}

} // namespace ServiceAnswer
