#pragma once

#include <QByteArray>
#include <QProcess>

// An X server of the bench's own (Xvfb, without a window manager), on a display number it picks itself;
// it lives as long as this object.
class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // Starts the server and waits until it takes connections; false when it could not start.
    bool start();
    // ":N"; empty before start() succeeded.
    QByteArray display() const { return m_display; }

private:
    QProcess m_server;
    QByteArray m_display;
};
