#pragma once

#include <QByteArray>
#include <QObject>

#include <optional>

class QTcpSocket;

// Keeps the request targets of one connection exactly as sent. QHttpServerRequest::url() reads
// "//Server/..." as a host followed by a path, so the raw bytes are peeked before the HTTP server
// reads them. Lives as a child of its socket; connect it before the server does.
class RequestTargetTap : public QObject
{
    Q_OBJECT
public:
    explicit RequestTargetTap(QTcpSocket *socket);

    static RequestTargetTap *of(QTcpSocket *socket);

    // The target of the oldest request not yet taken; decodedPath is the server's reading of it and
    // guards against losing step. Without a trustworthy answer the tap stops and returns nothing.
    std::optional<QByteArray> takeTarget(const QString &decodedPath, qsizetype bodySize, bool chunked);

private:
    void capture();
    void giveUp();

    QTcpSocket *m_socket;
    QByteArray m_pending;
    bool m_inStep = true;
};
