#include "AppLaunch.h"

#include "AppConfig.h"
#include "AppPaths.h"
#include "AppScreens.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

namespace {

// Secret changes reach a keychain in the background; the last ones get a moment to land once the window is
// closed, rather than being lost with the process. This loop follows the main one; it runs inside no other call.
void waitForSecretWrites()
{
    constexpr int kWaitMs = 5000;
    SecretCache &secrets = SettingsStore::instance().secrets();
    if (secrets.pendingWrites() == 0)
        return;
    QEventLoop loop;
    QObject::connect(&secrets, &SecretCache::writesSettled, &loop, &QEventLoop::quit);
    bool failed = false;
    QObject::connect(&secrets, &SecretCache::writeFailed, &loop, [&] {
        failed = true;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    secrets.retryWrites();
    if (!failed && secrets.pendingWrites() > 0)
        loop.exec();
}

} // namespace

void AppLaunch::nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("vehicleguard"));
    QApplication::setApplicationVersion(AppConfig::info(QStringLiteral("CFBundleVersion")));
    QApplication::setApplicationDisplayName(AppConfig::info(QStringLiteral("CFBundleDisplayName")));
}

bool AppLaunch::useConfiguration(const RuntimeConfig &config, const char *program)
{
    if (const QStringList problems = config.problems(); !problems.isEmpty()) {
        QTextStream err(stderr);
        err << program << ": the configuration is not usable:\n";
        for (const QString &problem : problems)
            err << "  - " << problem << '\n';
        // Each problem names the settings that mend it; not every one has a command-line option.
        err << "runtime.ini is read from " << QDir(AppPaths::configDir()).filePath(QStringLiteral("runtime.ini"))
            << "; README.md lists every setting.\n";
        return false;
    }
    AppConfig::setRuntime(config);
    return true;
}

AppLaunch::AppLaunch()
    : m_push(QUrl(AppConfig::runtime().pushUrl))
    , m_delegate(&m_push)
{
    registerAppScreens();
    m_delegate.applicationDidFinishLaunchingWithOptions(QCoreApplication::instance(), {});
}

int AppLaunch::exec()
{
    const int status = QApplication::exec();
    waitForSecretWrites();
    return status;
}
