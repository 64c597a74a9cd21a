/*
 * Builds the simulator's HTTP answers as bytes. The factories fill in status, content type and
 * body. toHttp, through head, writes the status line, header fields and body exactly as they go on
 * the socket. carriesBody decides for both whether a body and its length belong in the answer.
 */
#include "SimAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QByteArray kJsonType = QByteArrayLiteral("application/json; charset=utf-8");

// Codes not listed still get a status line, with the word "Status": 418 gives "HTTP/1.1 418
// Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

QByteArray compact(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: wrap it in an array and take the text between the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the brackets: 5 becomes [5] and then 5; the text a becomes ["a"] and then "a".
    return wrapped.mid(1, wrapped.size() - 2);
}
} // namespace

SimAnswer SimAnswer::envelope(const QJsonValue &d)
{
    QJsonObject object;
    if (!d.isUndefined())
        object.insert(QStringLiteral("d"), d);
    return json(200, object);
}

SimAnswer SimAnswer::json(int status, const QJsonValue &value)
{
    return text(status, kJsonType, compact(value));
}

// A body that parses as JSON keeps the JSON type. Otherwise leading blanks are skipped and a "<"
// marks HTML, so " <html>" goes out as text/html and anything else as plain text.
SimAnswer SimAnswer::raw(int status, const QByteArray &body)
{
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError)
        return text(status, kJsonType, body);
    if (body.trimmed().startsWith('<'))
        return text(status, "text/html; charset=utf-8", body);
    return text(status, "text/plain; charset=utf-8", body);
}

SimAnswer SimAnswer::text(int status, const QByteArray &contentType, const QByteArray &body)
{
    SimAnswer answer;
    answer.status = status;
    answer.contentType = contentType;
    answer.body = body;
    return answer;
}

QByteArray SimAnswer::toHttp(bool keepAlive) const
{
    // A status without a body sends only the head, with no length field, even when body is set.
    if (!carriesBody())
        return head(keepAlive, 0);
    return head(keepAlive, body.size()) + body;
}

QByteArray SimAnswer::head(bool keepAlive, qint64 bodyLength) const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    // The length announced is bodyLength, not body.size(), so a body streamed after the head can
    // be announced here.
    if (carriesBody() && bodyLength < 0)
        out += "Transfer-Encoding: chunked\r\n";
    else if (carriesBody())
        out += "Content-Length: " + QByteArray::number(bodyLength) + "\r\n";
    for (const auto &[name, value] : headers)
        out += name + ": " + value + "\r\n";
    out += keepAlive ? QByteArrayLiteral("Connection: keep-alive\r\n") : QByteArrayLiteral("Connection: close\r\n");
    out += "\r\n";
    return out;
}

bool SimAnswer::carriesBody() const
{
    return status >= 200 && status != 204 && status != 304;
}
