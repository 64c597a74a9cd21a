#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <optional>

// One finished exchange with the service, handed to the request's callbacks.
struct ServiceCall
{
    // Why an exchange failed; None for one that succeeded.
    enum class Failure {
        None,
        Transport,    // no answer: refused, dropped, cut off
        Deadline,     // the total deadline ran out, however slowly bytes came
        Status,       // an HTTP status outside 200-299
        Unreadable,   // a 2xx answer that is not what the request reads
        TooLarge,     // the answer grew past the request's size cap
        Refused,      // a device command answered with "d" false
    };

    QUrl url;
    int status = 0;                                   // HTTP status, 0 without an answer
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    Failure failure = Failure::None;
    QString errorText;
    QByteArray responseBytes;
    QList<QNetworkReply::RawHeaderPair> responseHeaders;

    // The body as text, decoded with the charset of the answer's content type (UTF-8 when it names none or an
    // unknown one). Decoded on first use: a trace of a million entries would double as UTF-16 text, and the
    // readers that take the bytes never ask for it.
    const QString &responseText() const;

    // The answer's header fields of that name, one entry each (case-insensitive).
    QList<QByteArray> headerFields(const QByteArray &name) const;

    // The body decoded as the content type names, UTF-8 when it names none or an unknown one.
    static QString decodeBody(const QByteArray &body, const QByteArray &contentType);

private:
    // The text and the bytes it was decoded from (shared, not copied): bytes replaced afterwards decode anew.
    mutable std::optional<QString> m_responseText;
    mutable QByteArray m_decodedBytes;
};
