#include "TestRegistry.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// Every run gets config, data and cache folders of its own, and the secrets file instead of a keychain; with no
// session bus, a test that starts a keychain job cannot reach a real keychain either.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("VG_SECRET_STORE", "file");
    const QByteArray noBus = QFile::encodeName(home.filePath(QStringLiteral("no-bus")));
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + noBus);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine's renderer sandbox cannot start as root nor in many CI containers; the tests load only their
    // own pages and the loopback simulator. Set before any class runs, so each class can run alone.
    QByteArray engineFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!engineFlags.contains("--no-sandbox"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", engineFlags.isEmpty() ? "--no-sandbox" : engineFlags + " --no-sandbox");
    QApplication app(argc, argv);
    return TestRegistry::runAll(argc, argv);
}
