#include "PushOperations.h"
#include "ServiceSimulator.h"
#include "SignalQuitter.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("servicesim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback simulator of the vehicle service."));
    parser.addHelpOption();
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
    parser.addOptions({portOption, dataOption, keyOption, messageOption});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "servicesim: invalid port\n");
        return 2;
    }

    bool intervalOk = false;
    const uint messageInterval = parser.value(messageOption).toUInt(&intervalOk);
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
    if (!simulator.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "servicesim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }

    const QUrl pushUrl = PushOperations::pushUrl(simulator);
    if (pushUrl.isEmpty()) {
        std::fprintf(stderr, "servicesim: cannot open the push endpoint\n");
        return 1;
    }
    if (messageInterval > 0)
        PushOperations::startDemoMessages(simulator, std::chrono::seconds(messageInterval));

    SignalQuitter quitter;
    std::printf("listening on port %u\n", unsigned(simulator.port()));
    std::printf("push on %s\n", qPrintable(pushUrl.toString()));
    std::fflush(stdout);
    return app.exec();
}
