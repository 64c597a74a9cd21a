/*
 * Starts the application. It names the application, reads the command line with the
 * configuration's options and a first-paint measuring flag, loads the configuration, and runs the
 * launch's event loop.
 */
#include "AppConfig.h"
#include "AppLaunch.h"
#include "FirstPaintReport.h"
#include "RootWindow.h"
#include "Screen.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppLaunch::nameApplication();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The phone application of the vehicle-tracking service."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(AppConfig::commandLineOptions());
    const QCommandLineOption firstPaintOption(
        QStringLiteral("quit-after-first-paint"),
        QStringLiteral("Measuring aid: print \"first paint\" once the login screen has painted, then quit."));
    parser.addOption(firstPaintOption);
    parser.process(app);

    // If the configuration cannot be used, the process ends with status 2 before any window is
    // built.
    if (!AppLaunch::useConfiguration(AppConfig::load(parser), "vehicleguard"))
        return 2;
    AppLaunch launch;
    // The hook goes on the root screen before exec starts, so it is in place for that screen's
    // first paint.
    if (parser.isSet(firstPaintOption))
        FirstPaintReport::install(launch.delegate().window()->rootViewController());
    return launch.exec();
}
