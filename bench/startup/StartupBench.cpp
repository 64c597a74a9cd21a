// Start-up time of the application (its login screen) and, in the same run, of a bare Qt window: from
// starting the process to its first paint offscreen, and to the mapping of its window on an X server of
// the bench's own (Xvfb), where the platform sets up what a real display needs. Both programs print
// "first paint" and quit; the time is taken here, so the loading of the program and its libraries counts.
//
//   bench_startup [runs] [app]     (7 runs by default; the app built beside it unless given; in folders of
//                                 its own)
#include "MapWatch.h"
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

// Milliseconds until the program said "first paint"; none when it did not within 30 s.
std::optional<double> timeToFirstPaint(const QString &program, const QStringList &arguments,
                                       const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    std::optional<double> elapsed;
    while (!elapsed && process.waitForReadyRead(30000)) {
        while (process.canReadLine()) {
            if (process.readLine().trimmed() == "first paint") {
                elapsed = double(clock.nsecsElapsed()) / 1e6;
                break;
            }
        }
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!elapsed)
        QTextStream(stderr) << program << " did not report a paint:\n" << process.readAllStandardError() << '\n';
    return elapsed;
}

struct Figures
{
    double median = 0;
    double fastest = 0;
};

Figures figures(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return Figures{times.at(times.size() / 2), times.first()};
}

std::optional<Figures> measure(const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &environment, int runs)
{
    timeToFirstPaint(program, arguments, environment);   // warm the file cache
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto time = timeToFirstPaint(program, arguments, environment);
        if (!time)
            return std::nullopt;
        times << *time;
    }
    return figures(times);
}

struct MapFigures
{
    Figures mapped;
    Figures painted;
    MapWatch::Sample last;
};

std::optional<MapFigures> measureOnX(MapWatch &watch, const QString &program, const QStringList &arguments,
                                     const QProcessEnvironment &environment, int runs)
{
    watch.run(program, arguments, environment);   // warm the file cache
    QList<double> mapped;
    QList<double> painted;
    std::optional<MapWatch::Sample> sample;
    for (int i = 0; i < runs; ++i) {
        sample = watch.run(program, arguments, environment);
        if (!sample || !sample->paintedMs)
            return std::nullopt;
        mapped << sample->mappedMs;
        painted << *sample->paintedMs;
    }
    return MapFigures{figures(mapped), figures(painted), *sample};
}

QString row(const QString &name, const Figures &figures)
{
    return QStringLiteral("  %1%2 ms  %3 ms\n")
        .arg(name.leftJustified(22), QString::number(figures.median, 'f', 1), QString::number(figures.fastest, 'f', 1));
}

// A usable configuration in fresh folders; the service is not asked anything before the login.
QProcessEnvironment appEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("VG_SECRET_STORE"), QStringLiteral("file"));
    environment.insert(QStringLiteral("VG_SERVICE_ROOT"), QStringLiteral("http://127.0.0.1:9/"));
    environment.insert(QStringLiteral("VG_ACCESS_KEY"), QStringLiteral("6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4B"));
    environment.insert(QStringLiteral("VG_PROBE_HOST"), QStringLiteral("127.0.0.1"));
    return environment;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = qMax(1, app.arguments().value(1, QStringLiteral("7")).toInt());
    QTemporaryDir home;
    const QProcessEnvironment environment = appEnvironment(home.path());
    const QString bareProgram = QStringLiteral(VG_BARE_WINDOW);
    const QString appProgram = app.arguments().value(2, QStringLiteral(VG_APP));
    const QStringList appArguments{QStringLiteral("--quit-after-first-paint")};

    QTextStream out(stdout);
    const auto bare = measure(bareProgram, {}, environment, runs);
    const auto login = measure(appProgram, appArguments, environment, runs);
    if (!bare || !login)
        return 1;
    out << QStringLiteral("process start to first paint, offscreen, %1 runs (median, fastest):\n").arg(runs);
    out << row(QStringLiteral("bare Qt window"), *bare);
    out << row(QStringLiteral("login screen"), *login);

    XvfbServer server;
    if (!server.start())
        return 1;
    MapWatch watch(server.display());
    if (!watch.isConnected()) {
        QTextStream(stderr) << "could not connect to " << server.display() << '\n';
        return 1;
    }
    const auto bareOnX = measureOnX(watch, bareProgram, {}, environment, runs);
    const auto loginOnX = measureOnX(watch, appProgram, appArguments, environment, runs);
    if (!bareOnX || !loginOnX)
        return 1;
    out << QStringLiteral("process start to window mapped / first paint, Xvfb, %1 runs (median, fastest):\n").arg(runs);
    out << row(QStringLiteral("bare Qt window, map"), bareOnX->mapped);
    out << row(QStringLiteral("bare Qt window, paint"), bareOnX->painted);
    out << row(QStringLiteral("login screen, map"), loginOnX->mapped);
    out << row(QStringLiteral("login screen, paint"), loginOnX->painted);
    out << QStringLiteral("  login map / bare map  %1 (goal: at most 2)\n")
               .arg(loginOnX->mapped.median / bareOnX->mapped.median, 0, 'f', 2);
    out << QStringLiteral("  login screen at its map: %1 MB resident, web engine libraries %2\n")
               .arg(double(loginOnX->last.rssKb) / 1024.0, 0, 'f', 1)
               .arg(loginOnX->last.webEngineMapped ? QStringLiteral("mapped") : QStringLiteral("not mapped"));
    return 0;
}
