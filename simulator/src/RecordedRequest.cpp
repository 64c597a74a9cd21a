/*
 * Answers questions about one recorded HTTP request. Header lookups ignore case; derive() fills
 * operation from the path and json from the body.
 */
#include "RecordedRequest.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {
const QString kServicePrefix = QStringLiteral("Server/Mobileservice.asmx/");
}

// Value of the first header whose name matches, ignoring case; empty when none does.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &field : headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void RecordedRequest::derive()
{
    operation.clear();
    // Clients write "//Server/..." as well as "/Server/...".
    QStringView rest(path);
    while (rest.startsWith(u'/'))
        rest = rest.mid(1);
    // Only names directly below the service prefix count; "//Server/Mobileservice.asmx/GetX" gives
    // "GetX", while an empty name or one with a '/' leaves operation empty.
    if (rest.startsWith(kServicePrefix)) {
        const QStringView name = rest.mid(kServicePrefix.size());
        if (!name.isEmpty() && !name.contains(u'/'))
            operation = name.toString();
    }

    // Stays Undefined when the body is not JSON or parses to neither an object nor an array.
    json = QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return;
    if (document.isObject())
        json = document.object();
    else if (document.isArray())
        json = document.array();
}
