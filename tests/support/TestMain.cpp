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
    QApplication app(argc, argv);
    return TestRegistry::runAll(argc, argv);
}
