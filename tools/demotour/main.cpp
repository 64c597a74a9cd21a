/*
 * Runs the demo tour from the command line. It parses the app's own options plus the tour's, and
 * optionally starts an in-process simulator whose addresses override the loaded configuration. It
 * then applies that configuration, validates the settle time and hands the options to DemoTour.
 * The tour runs inside the event loop.
 */
#include "AppConfig.h"
#include "AppLaunch.h"
#include "DemoTour.h"
#include "TourSimulator.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppLaunch::nameApplication();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The demo tour: starts the app, logs in to the demo account, visits every screen and saves a "
                       "picture of each."));
    parser.addHelpOption();
    parser.addOptions(AppConfig::commandLineOptions());
    const QCommandLineOption screenshotOption(QStringLiteral("screenshots"),
                                              QStringLiteral("Save the pictures into DIR (required)."),
                                              QStringLiteral("DIR"));
    const QCommandLineOption quitOption(QStringLiteral("quit-when-done"),
                                        QStringLiteral("Quit once the pictures are saved; else the app stays open."));
    const QCommandLineOption checkOption(
        QStringLiteral("check"),
        QStringLiteral("End with status 1 when a stage finds no screen to open or no control to tap, does not reach "
                       "its screen in time, or a picture is blank."));
    const QCommandLineOption simulatorOption(
        QStringLiteral("simulator"),
        QStringLiteral("Run against a simulator in this process, in a fresh home of the tour's own (no runtime.ini "
                       "needed)."));
    const QCommandLineOption settleOption(
        QStringLiteral("settle"),
        QStringLiteral("Give each screen MS milliseconds for its first answers before its picture (default %1).")
            .arg(DemoTour::kSettleMs),
        QStringLiteral("MS"), QString::number(DemoTour::kSettleMs));
    parser.addOptions({screenshotOption, quitOption, checkOption, simulatorOption, settleOption});
    parser.process(app);

    // Usage errors end with status 2, and a simulator that cannot start ends with 1.
    if (!parser.isSet(screenshotOption)) {
        std::fprintf(stderr, "demotour: --screenshots DIR is required\n");
        return 2;
    }

    // The simulator lives until main returns, so its home and listener last through the whole
    // event loop.
    std::unique_ptr<TourSimulator> simulator;
    RuntimeConfig config;
    if (parser.isSet(simulatorOption)) {
        // Constructed before AppConfig::load, so its folder and secret environment is in place
        // before the configuration is read.
        simulator = std::make_unique<TourSimulator>();
        QString problem;
        if (!simulator->start(&problem)) {
            std::fprintf(stderr, "demotour: %s\n", qPrintable(problem));
            return 1;
        }
        config = simulator->configure(AppConfig::load(parser));
    } else {
        config = AppConfig::load(parser);
    }
    if (!AppLaunch::useConfiguration(config, "demotour"))
        return 2;

    AppLaunch launch;
    bool settleIsNumber = false;
    // The value defaults to kSettleMs, so it is only rejected when given. For example, "--settle
    // 500ms" fails toInt and "--settle -1" is negative; both end with 2.
    const int settleMs = parser.value(settleOption).toInt(&settleIsNumber);
    if (!settleIsNumber || settleMs < 0) {
        std::fprintf(stderr, "demotour: --settle takes a number of milliseconds\n");
        return 2;
    }
    // The options follow the struct's order: picture folder, quit when done, check, settle time.
    DemoTour tour(launch.delegate(),
                  {parser.value(screenshotOption), parser.isSet(quitOption), parser.isSet(checkOption), settleMs});
    tour.start();
    // The tour started above proceeds inside this event loop, and its status is the program's.
    return launch.exec();
}
