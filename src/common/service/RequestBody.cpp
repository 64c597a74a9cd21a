/*
 * Turns a JSON parameter table into one of three request bodies: compact JSON, URL-encoded form
 * pairs, or an XML property list. The form and property-list writers walk the value tree
 * recursively. The form writer flattens nested objects and arrays into bracketed keys. The
 * property-list writer nests dict and array elements. Both visit keys in the object's iteration
 * order.
 */
#include "RequestBody.h"

#include "ValueKinds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

QByteArray formValue(const QJsonValue &value)
{
    // Booleans become "1" or "0", and null or undefined become an empty value so the pair reads
    // "key=". Every other value is written by ValueKinds::display and then percent-encoded.
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? "1" : "0";
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    default:
        return QUrl::toPercentEncoding(ValueKinds::display(value));
    }
}

// Objects and arrays recurse with a longer key. For example, {"b":{"c":2}} yields b%5Bc%5D=2, and
// {"list":["x","y"]} yields list%5B%5D=x&list%5B%5D=y. An empty object or array adds no pair, so
// its key is absent from the body.
void appendForm(QList<QByteArray> &pairs, const QString &key, const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            appendForm(pairs, key + QLatin1Char('[') + it.key() + QLatin1Char(']'), it.value());
        return;
    }
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            appendForm(pairs, key + QStringLiteral("[]"), element);
        return;
    }
    // The key is encoded only here, after the brackets were appended, so the brackets go out as
    // %5B and %5D.
    pairs.append(QUrl::toPercentEncoding(key) + '=' + formValue(value));
}

QByteArray escapeXml(const QString &text)
{
    // Escapes <, >, & and quotes so keys and strings cannot end an element early.
    return text.toHtmlEscaped().toUtf8();
}

void appendPlist(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        out += "<dict>";
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            out += "<key>" + escapeXml(it.key()) + "</key>";
            appendPlist(out, it.value());
        }
        out += "</dict>";
        break;
    }
    case QJsonValue::Array:
        out += "<array>";
        for (const QJsonValue &element : value.toArray())
            appendPlist(out, element);
        out += "</array>";
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? "<true/>" : "<false/>";
        break;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // A number with no fraction is written as an integer: 3.0 gives <integer>3</integer>,
        // while 2.5 gives <real> with the displayed text.
        const bool whole = number == double(qint64(number));
        out += whole ? "<integer>" + QByteArray::number(qint64(number)) + "</integer>"
                     : "<real>" + ValueKinds::display(value).toUtf8() + "</real>";
        break;
    }
    case QJsonValue::String:
        out += "<string>" + escapeXml(value.toString()) + "</string>";
        break;
    // Null and undefined have no plist type of their own, so they are written as an empty string
    // element.
    default:
        out += "<string></string>";
        break;
    }
}

} // namespace

namespace RequestBody {

QByteArray json(const QJsonObject &parameters)
{
    return QJsonDocument(parameters).toJson(QJsonDocument::Compact);
}

QByteArray form(const QJsonObject &parameters)
{
    QList<QByteArray> pairs;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        appendForm(pairs, it.key(), it.value());
    // An empty table gives an empty body.
    return pairs.join('&');
}

QByteArray propertyList(const QJsonObject &parameters)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    // The top level is always a dict, because the parameters are an object.
    appendPlist(out, parameters);
    out += "</plist>\n";
    return out;
}

} // namespace RequestBody
