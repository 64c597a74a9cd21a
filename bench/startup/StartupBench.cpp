// Start-up time: from starting the process to the first paint of its window, for the application (its
// login screen) and, in the same run, for a bare Qt window. Both print "first paint" and quit; the time is
// taken here, so the loading of the program and its libraries counts too.
//
//   bench_startup [runs]     (7 by default; offscreen, in folders of its own)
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
    std::sort(times.begin(), times.end());
    return Figures{times.at(times.size() / 2), times.first()};
}

// A usable configuration in fresh folders; the service is not asked anything before the login.
QProcessEnvironment appEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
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

    QTextStream out(stdout);
    const auto bare = measure(QStringLiteral(VG_BARE_WINDOW), {}, environment, runs);
    const auto login = measure(QStringLiteral(VG_APP), {QStringLiteral("--quit-after-first-paint")}, environment, runs);
    if (!bare || !login)
        return 1;
    out << QStringLiteral("process start to first paint, offscreen, %1 runs (median, fastest):\n").arg(runs);
    out << QStringLiteral("  bare Qt window        %1 ms  %2 ms\n").arg(bare->median, 0, 'f', 1).arg(bare->fastest, 0, 'f', 1);
    out << QStringLiteral("  login screen          %1 ms  %2 ms\n").arg(login->median, 0, 'f', 1).arg(login->fastest, 0, 'f', 1);
    return 0;
}
