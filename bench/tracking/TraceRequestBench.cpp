// From the trace request to the first replay frame, over loopback HTTP: the shared ServiceClient, the trace
// reader and the tracking screen's map, as a replay runs them. The server is a thread of this process that
// holds a prebuilt answer and sends it as a service would; besides the time, the benchmark reports how far
// the process's resident memory rose above where it stood when the request left.
#include "MapView.h"
#include "OnlineTrackVC.h"
#include "ReplayPlayer.h"
#include "Screen.h"
#include "ServiceClient.h"
#include "Singleton.h"
#include "TraceGenerator.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kWriteChunk = 1 << 20;

// The service's answer for a device that drove for n fixes, as "GetDeviceTraceDataStr" sends it.
QByteArray traceAnswer(int n)
{
    const TraceGenerator drive(29, 22.5431, 114.0579);
    const qint64 start = QDateTime(QDate(2024, 5, 1), QTime(0, 0)).toMSecsSinceEpoch();
    // 600 fixes are sent in each hour of driving; two hours more than needed, so n are there to keep.
    const qint64 end = start + qint64(n / TraceGenerator::kDriveSteps + 2) * TraceGenerator::kHourMs;
    QList<TracePoint> fixes = drive.points(start, end, n + TraceGenerator::kDriveSteps * 2);
    fixes.resize(n);
    return "{\"d\":\"" + TraceGenerator::traceText(fixes, [](qint64) { return 8 * 3600; }) + "\"}";
}

// One HTTP/1.1 connection: each request (headers and a Content-Length body) is answered in turn, the trace
// operation with the prebuilt answer and anything else with {"d":null}. The answer goes out a chunk at a
// time as the socket drains, so the server never holds a second copy of it.
class LoopbackConnection : public QObject
{
public:
    LoopbackConnection(QTcpSocket *socket, const QByteArray &trace)
        : QObject(socket)
        , m_socket(socket)
        , m_trace(trace)
    {
        connect(socket, &QTcpSocket::readyRead, this, [this] { readRequests(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { writeMore(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void readRequests()
    {
        m_pending += m_socket->readAll();
        while (m_body.isNull()) {
            const qsizetype headerEnd = m_pending.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QByteArray head = m_pending.left(headerEnd);
            const qsizetype lengthAt = head.toLower().indexOf("content-length:");
            const qsizetype length =
                lengthAt < 0 ? 0 : head.mid(lengthAt + 15, head.indexOf('\r', lengthAt) - lengthAt - 15).trimmed().toLongLong();
            if (m_pending.size() < headerEnd + 4 + length)
                return;
            m_pending.remove(0, headerEnd + 4 + length);
            const QByteArray requestLine = head.left(head.indexOf('\r'));
            m_body = requestLine.contains("GetDeviceTraceDataStr") ? m_trace : QByteArray("{\"d\":null}");
            m_sent = 0;
            m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                            + QByteArray::number(m_body.size()) + "\r\n\r\n");
            writeMore();
        }
    }

    void writeMore()
    {
        while (!m_body.isNull() && m_socket->bytesToWrite() < kWriteChunk) {
            const qint64 size = std::min<qint64>(kWriteChunk, m_body.size() - m_sent);
            m_socket->write(m_body.constData() + m_sent, size);
            m_sent += size;
            if (m_sent == m_body.size()) {
                m_body = QByteArray();
                readRequests();
            }
        }
    }

    QTcpSocket *m_socket;
    QByteArray m_trace;
    QByteArray m_pending;
    QByteArray m_body;   // the answer being sent; null between answers
    qint64 m_sent = 0;
};

// The server on 127.0.0.1, port 0, in a thread of its own, as a service answers from another machine.
class LoopbackTraceServer
{
public:
    explicit LoopbackTraceServer(const QByteArray &trace)
    {
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_mover,
            [this, trace] {
                m_server = new QTcpServer;
                QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this, trace] {
                    while (QTcpSocket *socket = m_server->nextPendingConnection())
                        new LoopbackConnection(socket, trace);
                });
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }

    ~LoopbackTraceServer()
    {
        QMetaObject::invokeMethod(&m_mover, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QString root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

private:
    QThread m_thread;
    // Runs the setup and teardown on the server's thread.
    struct Mover : QObject
    {
        explicit Mover(QThread &thread) { moveToThread(&thread); }
    } m_mover{m_thread};
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
};

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Starts the resident high-water mark again from the present resident set.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct FirstFrame
{
    double seconds = 0;
    qint64 peakAboveStart = 0;
    qsizetype entries = 0;
};

// One replay on a fresh tracking screen: the request, the answer read and loaded, the replay started (its
// 0.05 s start run at once), its first step, one frame.
FirstFrame requestToFirstFrame(const QString &root)
{
    ServiceClient::sharedClient().setServiceRoot(root);
    OnlineTrackVC screen;
    screen.setCurrentModel(1);
    screen.setIsShowTrack(true);
    screen.player().setDrivenByCaller(true);
    screen.loadViewIfNeeded();
    screen.resize(320, 568);
    screen.mapView()->setTileSource(MapView::MapType::Standard, {});
    screen.show();
    QImage frame(screen.mapView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QCoreApplication::processEvents();

    resetPeak();
    const qint64 start = statusBytes("VmRSS");
    QElapsedTimer clock;
    clock.start();
    screen.loadTrackStr();
    while (!screen.player().trackList() && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!screen.player().trackList())
        return {};
    screen.replayPlay();
    screen.updateTimer();
    screen.mapView()->viewport()->render(&frame);
    FirstFrame result;
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    result.peakAboveStart = statusBytes("VmHWM") - start;
    result.entries = screen.player().trackList()->size();
    return result;
}

void BM_TraceRequestToFirstFrame(benchmark::State &state)
{
    QStandardPaths::setTestModeEnabled(true);
    Screen::setAnimationsEnabled(false);
    Singleton::shared().setLastSerialnumber(QStringLiteral("860000000020001"));
    const QByteArray answer = traceAnswer(int(state.range(0)));
    LoopbackTraceServer server(answer);
    // The connection, the HTTP thread and the screen's first paint come up once in a run of the app.
    requestToFirstFrame(LoopbackTraceServer(traceAnswer(100)).root());

    qint64 peak = 0;
    qsizetype entries = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        const FirstFrame first = requestToFirstFrame(server.root());
        if (!first.entries) {
            state.SkipWithError("no trace arrived");
            break;
        }
        state.SetIterationTime(first.seconds);
        seconds.push_back(first.seconds);
        peak = std::max(peak, first.peakAboveStart);
        entries = first.entries;
    }
    ServiceClient::sharedClient().setServiceRoot(QString());
    if (seconds.empty())
        return;
    // A busy machine stretches single runs: the median says more than the mean.
    std::nth_element(seconds.begin(), seconds.begin() + qsizetype(seconds.size() / 2), seconds.end());
    state.counters["medianMs"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["entries"] = double(entries);
    state.counters["answerMB"] = double(answer.size()) / 1e6;
    state.counters["peakMB"] = double(peak) / 1e6;
    state.counters["peakPerAnswer"] = double(peak) / double(answer.size());
}

} // namespace

// Each iteration is a fresh screen; the peak counter is the highest of them.
BENCHMARK(BM_TraceRequestToFirstFrame)->Arg(1'000'000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
