#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// Sends an answer's head at once and its body a few bytes (one by default) per interval. Lives as a child of
// its socket and stops when the peer goes away (or the socket with the server).
class SimTrickle : public QObject
{
    Q_OBJECT
public:
    static void start(QTcpSocket *socket, const QByteArray &head, const QByteArray &body, int intervalMs,
                      int bytesPerTick, bool keepAlive);

private:
    SimTrickle(QTcpSocket *socket, const QByteArray &body, int intervalMs, int bytesPerTick, bool keepAlive);

    void sendNext();
    void finish();

    QTcpSocket *m_socket;
    QByteArray m_body;
    qsizetype m_sent = 0;
    qsizetype m_bytesPerTick;
    bool m_keepAlive;
    QTimer m_timer;
};
