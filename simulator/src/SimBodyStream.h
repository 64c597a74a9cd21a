#pragma once

#include <QByteArray>
#include <QObject>

class QTcpSocket;

// Writes a large or endless body of filler {"d":"xxx... on a socket only as fast as the peer takes it,
// so the simulator holds at most a few hundred kilobytes whatever the length. Lives as a child of its
// socket and stops when the peer goes away (or the socket with the server).
class SimBodyStream : public QObject
{
    Q_OBJECT
public:
    // head is sent first; size < 0 streams chunks for ever.
    static void start(QTcpSocket *socket, const QByteArray &head, qint64 size, bool keepAlive);

private:
    SimBodyStream(QTcpSocket *socket, qint64 size, bool keepAlive);

    void fill();
    QByteArray piece(qint64 length) const;
    void finish();

    QTcpSocket *m_socket;
    qint64 m_size;
    qint64 m_sent = 0;
    bool m_keepAlive;
};
