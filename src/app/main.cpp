#include "AppConfig.h"
#include "AppDelegate.h"
#include "AppPaths.h"
#include "AppScreens.h"
#include "DemoRun.h"
#include "FirstPaintReport.h"
#include "RootWindow.h"
#include "Screen.h"
#include "SettingsStore.h"
#include "WebSocketPushService.h"

#include <QApplication>
#include <QCommandLineParser>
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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vehicleguard"));
    QApplication::setApplicationVersion(AppConfig::info(QStringLiteral("CFBundleVersion")));
    QApplication::setApplicationDisplayName(AppConfig::info(QStringLiteral("CFBundleDisplayName")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The phone application of the vehicle-tracking service."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demoLoginOption(
        QStringLiteral("demo-login"),
        QStringLiteral("Run aid: fill the login form with NAME:PASSWORD and log in (also VG_DEMO_LOGIN)."),
        QStringLiteral("NAME:PASSWORD"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshots"),
        QStringLiteral("Run aid: save pictures of the login screen and of each tab into DIR."), QStringLiteral("DIR"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after-screenshots"),
                                        QStringLiteral("Run aid: quit once the pictures are saved."));
    parser.addOptions(AppConfig::commandLineOptions());
    const QCommandLineOption firstPaintOption(
        QStringLiteral("quit-after-first-paint"),
        QStringLiteral("Measuring aid: print \"first paint\" once the login screen has painted, then quit."));
    parser.addOptions({demoLoginOption, screenshotOption, quitOption, firstPaintOption});
    parser.process(app);

    const RuntimeConfig config = AppConfig::load(parser);
    if (const QStringList problems = config.problems(); !problems.isEmpty()) {
        QTextStream err(stderr);
        err << "vehicleguard: the configuration is not usable:\n";
        for (const QString &problem : problems)
            err << "  - " << problem << '\n';
        // Each problem names the settings that mend it; not every one has a command-line option.
        err << "runtime.ini is read from " << QDir(AppPaths::configDir()).filePath(QStringLiteral("runtime.ini"))
            << "; README.md lists every setting.\n";
        return 2;
    }
    AppConfig::setRuntime(config);

    DemoRun::Options demo;
    const QString demoLogin =
        parser.isSet(demoLoginOption) ? parser.value(demoLoginOption) : qEnvironmentVariable("VG_DEMO_LOGIN");
    if (!demoLogin.isEmpty()) {
        const qsizetype colon = demoLogin.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            QTextStream(stderr) << "vehicleguard: --demo-login takes NAME:PASSWORD\n";
            return 2;
        }
        demo.loginName = demoLogin.left(colon);
        demo.password = demoLogin.mid(colon + 1);
    }
    demo.screenshotDir = parser.value(screenshotOption);
    demo.quitWhenDone = parser.isSet(quitOption);

    registerAppScreens();

    WebSocketPushService push(QUrl(config.pushUrl));
    AppDelegate delegate(&push);
    delegate.applicationDidFinishLaunchingWithOptions(&app, {});

    if (parser.isSet(firstPaintOption))
        FirstPaintReport::install(delegate.window()->rootViewController());

    DemoRun demoRun(delegate, demo);
    if (!demo.loginName.isEmpty() || !demo.screenshotDir.isEmpty())
        demoRun.start();
    const int status = app.exec();
    waitForSecretWrites();
    return status;
}
