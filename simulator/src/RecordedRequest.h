#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>

#include <utility>

// One request as the simulator received it, kept for tests to inspect.
struct RecordedRequest
{
    QByteArray method;
    QString path;        // as on the request line, e.g. "//Server/Mobileservice.asmx/Login"
    QString query;       // encoded, without "?"
    QString operation;   // last component after "Mobileservice.asmx/", else empty
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QJsonValue json;     // parsed body; Undefined when absent or not JSON

    QByteArray header(const QByteArray &name) const;   // case-insensitive, first match
    bool hasHeader(const QByteArray &name) const;

    // Fills operation and json from path and body.
    void derive();
};

Q_DECLARE_METATYPE(RecordedRequest)
