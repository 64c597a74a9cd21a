/*
 * Runs an Xvfb process owned by this object and learns its display number from the server's own
 * output. The destructor stops the server if it is still running.
 */
#include "XvfbServer.h"

#include <QTextStream>

XvfbServer::~XvfbServer()
{
    // If the server never started or has already exited, there is nothing to stop.
    if (m_server.state() == QProcess::NotRunning)
        return;
    // The server is asked to end first and killed only if it is still running after 5 s.
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

bool XvfbServer::start()
{
    // -displayfd 1: the server writes the display number it chose to standard output once it is ready.
    m_server.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                       QStringLiteral("-screen"), QStringLiteral("0"),
                                                       QStringLiteral("640x800x24"), QStringLiteral("-nolisten"),
                                                       QStringLiteral("tcp")});
    // Each read waits up to 10 s. The first full line ends the wait: "1\n" gives ":1", while an
    // empty line or silence leaves the display empty and start() false.
    while (m_server.waitForReadyRead(10000)) {
        if (!m_server.canReadLine())
            continue;
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_display = ':' + number;
        break;
    }
    if (m_display.isEmpty())
        QTextStream(stderr) << "Xvfb did not start: " << m_server.errorString() << '\n'
                            << m_server.readAllStandardError() << '\n';
    return !m_display.isEmpty();
}
