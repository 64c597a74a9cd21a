#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// Sends an answer's head at once and its body one byte per interval. Lives as a child of its socket
// and stops when the peer goes away (or the socket with the server).
class SimTrickle : public QObject
{
    Q_OBJECT
public:
    static void start(QTcpSocket *socket, const QByteArray &head, const QByteArray &body, int intervalMs,
                      bool keepAlive);

private:
    SimTrickle(QTcpSocket *socket, const QByteArray &body, int intervalMs, bool keepAlive);

    void sendNext();
    void finish();

    QTcpSocket *m_socket;
    QByteArray m_body;
    qsizetype m_sent = 0;
    bool m_keepAlive;
    QTimer m_timer;
};
