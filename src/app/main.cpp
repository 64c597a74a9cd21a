#include "AccountAndSettingsScreens.h"
#include "AppConfig.h"
#include "AppDelegate.h"
#include "AppPaths.h"
#include "DemoRun.h"
#include "DeviceScreens.h"
#include "PlaceholderScreens.h"
#include "TrackingScreens.h"
#include "WebSocketPushService.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

namespace {

// Real screens first: a placeholder only stands in for a name nobody registered.
void registerScreens()
{
    registerTrackingScreens();
    registerDeviceScreens();
    registerAccountAndSettingsScreens();
    registerPlaceholderScreens();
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
    const QCommandLineOption rootOption(QStringLiteral("service-root"),
                                        QStringLiteral("Address of the service (overrides runtime.ini)."),
                                        QStringLiteral("URL"));
    const QCommandLineOption demoLoginOption(
        QStringLiteral("demo-login"),
        QStringLiteral("Run aid: fill the login form with NAME:PASSWORD and log in (also VG_DEMO_LOGIN)."),
        QStringLiteral("NAME:PASSWORD"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshots"),
        QStringLiteral("Run aid: save pictures of the login screen and of each tab into DIR."), QStringLiteral("DIR"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after-screenshots"),
                                        QStringLiteral("Run aid: quit once the pictures are saved."));
    parser.addOptions({rootOption, demoLoginOption, screenshotOption, quitOption});
    parser.process(app);

    const RuntimeConfig config = AppConfig::load(QApplication::arguments());
    if (const QStringList problems = config.problems(); !problems.isEmpty()) {
        QTextStream err(stderr);
        err << "vehicleguard: the configuration is not usable:\n";
        for (const QString &problem : problems)
            err << "  - " << problem << '\n';
        err << "Set it in " << QDir(AppPaths::configDir()).filePath(QStringLiteral("runtime.ini"))
            << ", in the environment or on the command line (see README.md).\n";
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

    registerScreens();

    WebSocketPushService push(QUrl(config.pushUrl));
    AppDelegate delegate(&push);
    delegate.applicationDidFinishLaunchingWithOptions(&app, {});

    DemoRun demoRun(delegate, demo);
    if (!demo.loginName.isEmpty() || !demo.screenshotDir.isEmpty())
        demoRun.start();
    return app.exec();
}
