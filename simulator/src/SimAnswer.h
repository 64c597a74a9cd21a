#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>

#include <utility>

// An HTTP answer of the simulator, written by hand on the socket (never with a content coding).
struct SimAnswer
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;   // extra fields, Set-Cookie among them

    // {"d": d} as the service sends it; an Undefined d leaves the member out.
    static SimAnswer envelope(const QJsonValue &d);
    static SimAnswer json(int status, const QJsonValue &value);
    // Content type guessed from the body: JSON, HTML or plain text.
    static SimAnswer raw(int status, const QByteArray &body);
    static SimAnswer text(int status, const QByteArray &contentType, const QByteArray &body);

    QByteArray toHttp(bool keepAlive) const;
    // Status line and header fields for a body of bodyLength bytes; a negative length announces a
    // chunked body. Statuses that carry no body (1xx, 204, 304) announce none.
    QByteArray head(bool keepAlive, qint64 bodyLength) const;
    bool carriesBody() const;
};
