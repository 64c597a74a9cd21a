/*
 * Runs the service simulator as a command-line program on 127.0.0.1. Every argument is checked
 * before anything starts, and a bad one ends the program with 2. A data file that fails to load, a
 * port that cannot be bound or a push endpoint that cannot open ends it with 1. After that it
 * prints where it listens and runs the event loop until a signal or a quit call ends it, returning
 * that loop's result.
 */
#include "PushOperations.h"
#include "ServiceSimulator.h"
#include "SignalQuitter.h"
#include "SimControlRoute.h"
#include "SimFaultSyntax.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("servicesim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loopback simulator of the vehicle service.\n\n"
                       "Faults (--fault TARGET:KIND[=VALUE]): TARGET is an operation (GetDeviceList) or the start of a "
                       "path\n(tiles/, images/CarBrand/, MessageFiles/, server/PushMessage.ashx, "
                       "Server/Mobileservice.asmx/ for all).\nKIND:\n")
        + SimFaultSyntax::kindsHelp()
        + QStringLiteral("While it runs, http://127.0.0.1:PORT/%1 sets, lists and clears faults, for local clients only:\n"
                         "  POST {\"target\":\"GetDeviceList\",\"kind\":\"trickle=200\",\"times\":1}, GET, "
                         "DELETE [?target=GetDeviceList]")
              .arg(QLatin1String(SimControlRoute::kPath)));
    parser.addHelpOption();
    // The default "0" lets the system pick a free port; the one taken is printed from
    // simulator.port() below.
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: a free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Demo data JSON file."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("Access key expected by Login."),
                                       QStringLiteral("KEY"));
    const QCommandLineOption messageOption(QStringLiteral("message-interval"),
                                           QStringLiteral("Seconds between demo messages for the accounts registered "
                                                          "for push (0: none)."),
                                           QStringLiteral("S"), QStringLiteral("180"));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("Answer TARGET with a fault (see above); repeatable, e.g. --fault GetDeviceList:status=500 "
                       "--fault tiles/:trickle=200."),
        QStringLiteral("TARGET:KIND[=VALUE]"));
    parser.addOptions({portOption, dataOption, keyOption, messageOption, faultOption});
    parser.process(app);

    QList<SimFaultRule> faults;
    // Every --fault is parsed before the simulator exists; the first one that fails stops the
    // program with the parser's own problem text.
    for (const QString &text : parser.values(faultOption)) {
        QString problem;
        const std::optional<SimFaultRule> rule = SimFaultSyntax::parseRule(text, &problem);
        if (!rule) {
            std::fprintf(stderr, "servicesim: --fault: %s\n", qPrintable(problem));
            return 2;
        }
        faults.append(*rule);
    }

    bool portOk = false;
    // toUInt rejects text and signs; the 65535 bound matters because the value is cast to quint16
    // at listen, where 70000 would otherwise wrap to 4464.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "servicesim: invalid port\n");
        return 2;
    }

    bool intervalOk = false;
    const uint messageInterval = parser.value(messageOption).toUInt(&intervalOk);
    // At most one day; 0 passes here and means no demo messages are started.
    if (!intervalOk || messageInterval > 86400) {
        std::fprintf(stderr, "servicesim: invalid message interval\n");
        return 2;
    }

    ServiceSimulator simulator;
    if (parser.isSet(dataOption) && !simulator.data().load(parser.value(dataOption))) {
        std::fprintf(stderr, "servicesim: %s\n", qPrintable(simulator.data().errorString()));
        return 1;
    }
    if (parser.isSet(keyOption))
        simulator.setAccessKey(parser.value(keyOption));
    // Faults are scripted before listen(), so the very first request already meets them.
    for (const SimFaultRule &rule : std::as_const(faults))
        simulator.scriptFault(rule.target, rule.fault, rule.times);
    if (!simulator.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "servicesim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }

    // An empty URL is how the push endpoint reports that it could not open.
    const QUrl pushUrl = PushOperations::pushUrl(simulator);
    if (pushUrl.isEmpty()) {
        std::fprintf(stderr, "servicesim: cannot open the push endpoint\n");
        return 1;
    }
    if (messageInterval > 0)
        PushOperations::startDemoMessages(simulator, std::chrono::seconds(messageInterval));

    // Created only once setup has succeeded; it lives until main returns, so its destructor
    // restores the default handlers after the loop ends.
    SignalQuitter quitter;
    // The port comes from the simulator, not the option, so "--port 0" prints the real port; the
    // flush lets a process reading a pipe see both lines before the loop starts.
    std::printf("listening on port %u\n", unsigned(simulator.port()));
    std::printf("push on %s\n", qPrintable(pushUrl.toString()));
    std::fflush(stdout);
    return app.exec();
}
