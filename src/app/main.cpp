#include "AppConfig.h"
#include "ServiceClient.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vehicleguard"));
    QApplication::setApplicationVersion(AppConfig::info(QStringLiteral("CFBundleVersion")));

    const RuntimeConfig config = AppConfig::load(QApplication::arguments());
    if (const QStringList problems = config.problems(); !problems.isEmpty()) {
        QTextStream err(stderr);
        for (const QString &problem : problems)
            err << "vehicleguard: " << problem << '\n';
        return 2;
    }
    AppConfig::setRuntime(config);
    ServiceClient::sharedClient();
    return app.exec();
}
