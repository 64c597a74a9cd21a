/*
 * Writes the answer's head at once, then one slice of the body per timer tick. When all is sent it
 * stops, and closes the connection unless keepAlive is set. Each trickle is a child of its socket
 * and is deleted after finishing or when the peer disconnects.
 */
#include "SimTrickle.h"

#include <QTcpSocket>

#include <algorithm>

void SimTrickle::start(QTcpSocket *socket, const QByteArray &head, const QByteArray &body, int intervalMs,
                       int bytesPerTick, bool keepAlive)
{
    // Held by no pointer: the socket owns it as its parent.
    auto *trickle = new SimTrickle(socket, body, intervalMs, bytesPerTick, keepAlive);
    socket->write(head);
    // An empty body finishes at once, with no tick.
    if (body.isEmpty())
        trickle->finish();
    else
        trickle->m_timer.start();
}

SimTrickle::SimTrickle(QTcpSocket *socket, const QByteArray &body, int intervalMs, int bytesPerTick,
                       bool keepAlive)
    : QObject(socket)
    , m_socket(socket)
    , m_body(body)
    , m_bytesPerTick(std::max(1, bytesPerTick))
    , m_keepAlive(keepAlive)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // At least 1 ms, so an interval of 0 doesn't spin the timer.
    m_timer.setInterval(std::max(1, intervalMs));
    connect(&m_timer, &QTimer::timeout, this, &SimTrickle::sendNext);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void SimTrickle::sendNext()
{
    // Once the socket is no longer connected, sending stops; deletion is left to the disconnected
    // signal.
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        m_timer.stop();
        return;
    }
    const QByteArray piece = m_body.mid(m_sent, m_bytesPerTick);
    m_socket->write(piece);
    m_sent += piece.size();
    if (m_sent == m_body.size())
        finish();
}

void SimTrickle::finish()
{
    m_timer.stop();
    // Drops the socket's signals to this object before closing, so the disconnected signal doesn't
    // reach a trickle that is already finishing.
    disconnect(m_socket, nullptr, this, nullptr);
    if (!m_keepAlive)
        m_socket->disconnectFromHost();
    deleteLater();
}
