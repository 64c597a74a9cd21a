/*
 * Times a program's start on an X display: when its first top-level window is mapped and when it
 * prints "first paint". The constructor connects with xcb and subscribes to the root window's
 * substructure events. Then run() starts the program and waits on one event loop fed by the X
 * socket and the program's standard output. The wait ends once both signs are seen, the program
 * ends, or kGiveUpMs passes. At the map, run() reads the process's resident memory and library
 * mappings from /proc. The connection is kept across runs, so run() first drops events left from
 * earlier ones.
 */
#include "MapWatch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr int kGiveUpMs = 30000;

// This parses the kB figure after "VmRSS:", so "VmRSS:   51234 kB" gives 51234. It returns 0 when
// the file cannot be opened or has no such line, as happens once the process is gone.
qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// This is true when the name appears anywhere in the memory-map text, and false when the file
// cannot be opened.
bool mapsLibrary(qint64 pid, const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

MapWatch::MapWatch(const QByteArray &display)
    : m_display(display)
{
    m_connection = xcb_connect(display.constData(), nullptr);
    // On a failed connection no events are requested; isConnected() reports the failure.
    if (xcb_connection_has_error(m_connection))
        return;
    // Every window mapped as a child of the root: without a window manager, the programs' top-level windows.
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

MapWatch::~MapWatch()
{
    xcb_disconnect(m_connection);
}

bool MapWatch::isConnected() const
{
    return !xcb_connection_has_error(m_connection);
}

std::optional<MapWatch::Sample> MapWatch::run(const QString &program, const QStringList &arguments,
                                              QProcessEnvironment environment)
{
    // Events queued since the last run, such as the previous program's map, are freed so they are
    // not taken for this run's window.
    while (xcb_generic_event_t *stale = xcb_poll_for_event(m_connection))
        std::free(stale);
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    // Setting the xcb platform overrides any QT_QPA_PLATFORM in the given environment, so the
    // program opens its window on this display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(environment);

    QElapsedTimer clock;
    // The result is fractional milliseconds since the clock starts, just before the process
    // starts.
    const auto now = [&clock] { return double(clock.nsecsElapsed()) / 1e6; };
    Sample sample;
    bool mapped = false;
    QEventLoop loop;
    const auto quitWhenSeen = [&] {
        if (mapped && sample.paintedMs)
            loop.quit();
    };
    const auto readEvents = [&] {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            // Masking the top bit also counts events sent by other clients. Windows with
            // override_redirect set are skipped, and only the first map is recorded.
            if (!mapped && (event->response_type & 0x7f) == XCB_MAP_NOTIFY && !map->override_redirect) {
                sample.mappedMs = now();
                mapped = true;
                // Read at once: the program quits soon after its first paint.
                sample.rssKb = residentKb(process.processId());
                sample.webEngineMapped = mapsLibrary(process.processId(), "libQt6WebEngineCore");
            }
            std::free(event);
        }
    };
    QSocketNotifier events(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    // Each wake of the socket drains every queued event, then checks whether both sightings are
    // in.
    QObject::connect(&events, &QSocketNotifier::activated, &loop, [&] {
        readEvents();
        quitWhenSeen();
    });
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        while (process.canReadLine()) {
            // Only the first "first paint" line sets the time.
            if (process.readLine().trimmed() == "first paint" && !sample.paintedMs)
                sample.paintedMs = now();
        }
        quitWhenSeen();
    });
    // The loop also ends when the program exits or after kGiveUpMs, whichever comes first.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);

    // The clock starts before process start, so loading the program and its libraries counts.
    clock.start();
    process.start(program, arguments);
    loop.exec();
    readEvents();   // a map the loop had no turn for before the program ended

    // The program gets up to 10 s more to exit on its own before it is killed.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    // A run without a map returns none even when a paint was seen; a map without a paint returns a
    // sample with paintedMs empty.
    if (!mapped) {
        QTextStream(stderr) << program << " mapped no window:\n" << process.readAllStandardError() << '\n';
        return std::nullopt;
    }
    return sample;
}
