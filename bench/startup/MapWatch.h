#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

struct xcb_connection_t;

// Starts a program on an X display and times, from the start of the process, the mapping of its first
// window (seen as the root window's MapNotify) and its own "first paint" line.
class MapWatch
{
public:
    struct Sample
    {
        double mappedMs = 0;
        std::optional<double> paintedMs;
        qint64 rssKb = 0;              // when the window was mapped; 0 when the process was gone already
        bool webEngineMapped = false;  // the web engine's libraries were in its memory by then
    };

    explicit MapWatch(const QByteArray &display);
    ~MapWatch();
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    bool isConnected() const;
    // None when no window was mapped within 30 s.
    std::optional<Sample> run(const QString &program, const QStringList &arguments,
                              QProcessEnvironment environment);

private:
    QByteArray m_display;
    xcb_connection_t *m_connection = nullptr;
};
