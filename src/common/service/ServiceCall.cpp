/*
 * Reads a finished exchange's headers and decodes its body on demand. responseText caches the
 * decoded text together with the bytes it came from, and decodes again once responseBytes has been
 * replaced. decodeBody takes its charset from the Content-Type parameters.
 */
#include "ServiceCall.h"

#include <QStringDecoder>

QList<QByteArray> ServiceCall::headerFields(const QByteArray &name) const
{
    QList<QByteArray> fields;
    for (const auto &[key, value] : responseHeaders) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Qt joins repeated fields of one name with "\n".
        const QList<QByteArray> parts = value.split('\n');
        fields.append(parts);
    }
    return fields;
}

const QString &ServiceCall::responseText() const
{
    // The cache counts as fresh only while both the data pointer and the size match the decoded
    // bytes, so assigning new bytes forces a fresh decode.
    if (!m_responseText || m_decodedBytes.constData() != responseBytes.constData()
        || m_decodedBytes.size() != responseBytes.size()) {
        m_responseText = decodeBody(responseBytes, headerFields("Content-Type").value(0));
        m_decodedBytes = responseBytes;
    }
    return *m_responseText;
}

QString ServiceCall::decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray charset;
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        // The parameter name is matched case-insensitively. For example, `text/html;
        // Charset="ISO-8859-1"` yields ISO-8859-1 once the quotes are removed. When several
        // charset parameters appear, the last one wins.
        if (trimmed.toLower().startsWith("charset="))
            charset = trimmed.mid(8).trimmed().replace('"', "");
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}
