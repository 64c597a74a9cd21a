/*
 * Checks how the runtime configuration is validated and loaded. RuntimeConfig::isGuid and
 * normalisedRoot judge single values. AppConfig::load merges runtime.ini, then VG_ environment
 * variables, then command-line options, each one overriding the last. problems() lists what is
 * unusable. loadFromCommandLine repeats the parsing main() does, so tests can feed options
 * directly. The last test reads the option, variable and file-key names out of the problem texts
 * and sets each one, so a message can never point users at a setting the loader ignores.
 */
#include "AppConfig.h"
#include "AppPaths.h"
#include "TestRegistry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The same text as the "upper case" GUID row, so it passes as an access key and is easy to
// recognise when it lands in a field.
const QString kKey = QStringLiteral("6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4B");

// The configuration as main() reads it from these arguments.
RuntimeConfig loadFromCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions(AppConfig::commandLineOptions());
    // A parse error is only logged; load still runs on whatever did parse.
    if (!parser.parse(arguments))
        qWarning() << parser.errorText();
    return AppConfig::load(parser);
}

} // namespace

class RuntimeConfigTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void guid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Only the upper-case 8-4-4-4-12 form without braces is accepted; lower case, a short last
        // group and an empty string are refused.
        QTest::newRow("upper case") << QStringLiteral("6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4B") << true;
        QTest::newRow("lower case") << QStringLiteral("6f9a2c4e-1b3d-4e5f-8a7b-9c0d1e2f3a4b") << false;
        QTest::newRow("short group") << QStringLiteral("6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4") << false;
        QTest::newRow("braces") << QStringLiteral("{6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4B}") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void guid()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(RuntimeConfig::isGuid(text), valid);
    }

    void root_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("root");
        QTest::newRow("with slash") << QStringLiteral("http://127.0.0.1:8080/") << QStringLiteral("http://127.0.0.1:8080/");
        QTest::newRow("slash added") << QStringLiteral("https://gps.example/app") << QStringLiteral("https://gps.example/app/");
        QTest::newRow("relative") << QStringLiteral("/app/") << QString();
        QTest::newRow("other scheme") << QStringLiteral("ftp://host/") << QString();
        QTest::newRow("query") << QStringLiteral("http://host/app/?x=1") << QString();
        QTest::newRow("empty query") << QStringLiteral("http://host/app/?") << QString();
        QTest::newRow("fragment") << QStringLiteral("http://host/app#top") << QString();
    }
    void root()
    {
        QFETCH(QString, text);
        QFETCH(QString, root);
        QCOMPARE(RuntimeConfig::normalisedRoot(text), root);
    }

    // The file is read first, the environment overrides it, the command line overrides both.
    void precedence()
    {
        // Writes the lowest-priority source: root, access key and map key all come from the file.
        QVERIFY(AppPaths::ensureDir(AppPaths::configDir()));
        QFile file(QDir(AppPaths::configDir()).filePath(QStringLiteral("runtime.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[service]\nroot=http://file.host/\naccessKey=6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4B\n[map]\nkey=filekey\n");
        file.close();

        RuntimeConfig config = AppConfig::load();
        QCOMPARE(config.serviceRoot, QStringLiteral("http://file.host/"));
        QCOMPARE(config.mapKey, QStringLiteral("filekey"));
        // With a root and a key present, nothing is reported.
        QVERIFY(config.problems().isEmpty());

        qputenv("VG_SERVICE_ROOT", "http://env.host:81");
        config = AppConfig::load();
        // The environment root overrides the file and gets its trailing slash added.
        QCOMPARE(config.serviceRoot, QStringLiteral("http://env.host:81/"));

        config = loadFromCommandLine({QStringLiteral("app"), QStringLiteral("--service-root"), QStringLiteral("http://cli.host/")});
        QCOMPARE(config.serviceRoot, QStringLiteral("http://cli.host/"));
        qunsetenv("VG_SERVICE_ROOT");

        // problems() reads the current fields, so clearing the key after loading gives exactly one
        // problem.
        config.accessKey.clear();
        QCOMPARE(config.problems().size(), 1);
        file.remove();
        // With the file gone and VG_SERVICE_ROOT unset, both root and key are missing, giving two
        // problems.
        QCOMPARE(AppConfig::load().problems().size(), 2);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("problem");   // a word of the one problem, empty when usable
        QTest::newRow("space form") << QStringList{"app", "--service-root", "http://cli.host:81/app"}
                                    << QStringLiteral("http://cli.host:81/app/") << QString();
        QTest::newRow("= form") << QStringList{"app", "--service-root=http://cli.host:81/app"}
                                << QStringLiteral("http://cli.host:81/app/") << QString();
        QTest::newRow("valid https") << QStringList{"app", "--service-root=https://gps.example/"}
                                     << QStringLiteral("https://gps.example/") << QString();
        QTest::newRow("no option keeps the file") << QStringList{"app"} << QStringLiteral("http://file.host/") << QString();
        QTest::newRow("query") << QStringList{"app", "--service-root=http://cli.host/app/?lang=en"}
                               << QStringLiteral("http://cli.host/app/?lang=en") << QStringLiteral("query");
        QTest::newRow("fragment") << QStringList{"app", "--service-root", "http://cli.host/app/#top"}
                                  << QStringLiteral("http://cli.host/app/#top") << QStringLiteral("fragment");
        QTest::newRow("relative") << QStringList{"app", "--service-root=app/"} << QStringLiteral("app/")
                                  << QStringLiteral("absolute");
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, root);
        QFETCH(QString, problem);
        qputenv("VG_SERVICE_ROOT", "http://file.host");
        qputenv("VG_ACCESS_KEY", kKey.toLatin1());
        const RuntimeConfig config = loadFromCommandLine(arguments);
        qunsetenv("VG_SERVICE_ROOT");
        qunsetenv("VG_ACCESS_KEY");
        // An unusable command-line root is kept verbatim (the query row keeps "?lang=en") rather
        // than emptied, and it is reported instead.
        QCOMPARE(config.serviceRoot, root);
        const QStringList problems = config.problems();
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
            return;
        }
        QCOMPARE(problems.size(), 1);
        // The single problem must mention the word from the row: query, fragment or absolute.
        QVERIFY2(problems.first().contains(problem), qPrintable(problems.first()));
    }

    // Every option, variable and file key a problem names is one that the configuration reads.
    void problemsNameOnlyRealSettings_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("nothing configured") << QString();
        QTest::newRow("not http") << QStringLiteral("ftp://host/");
        QTest::newRow("query") << QStringLiteral("http://host/?a=b");
    }
    void problemsNameOnlyRealSettings()
    {
        QFETCH(QString, root);
        // A default configuration with only the root set, so problems() reports both the root and
        // the missing key.
        RuntimeConfig broken;
        broken.serviceRoot = root;
        const QString problems = broken.problems().join(QLatin1Char('\n'));
        QVERIFY(!problems.isEmpty());
        const QString sentinel = QStringLiteral("http://named.host/");

        static const QRegularExpression option(QStringLiteral("--([a-z][a-z-]*)"));
        // Each option named in the text is given the sentinel; it counts only if the value lands
        // in serviceRoot.
        for (auto it = option.globalMatch(problems); it.hasNext();) {
            const QString name = it.next().captured(1);
            const RuntimeConfig config = loadFromCommandLine({QStringLiteral("app"), QStringLiteral("--%1=%2").arg(name, sentinel)});
            QVERIFY2(config.serviceRoot == sentinel, qPrintable(name));
        }
        static const QRegularExpression variable(QStringLiteral("\\bVG_[A-Z_]+"));
        // Each VG_ variable is set to kKey, which must reach either the root or the access key;
        // the variable is unset before the check so a failure leaves no trace.
        for (auto it = variable.globalMatch(problems); it.hasNext();) {
            const QByteArray name = it.next().captured().toLatin1();
            qputenv(name.constData(), kKey.toLatin1());
            const RuntimeConfig config = AppConfig::load();
            qunsetenv(name.constData());
            QVERIFY2(config.serviceRoot == kKey || config.accessKey == kKey, name.constData());
        }
        // Section/key pairs in the text are written to runtime.ini one at a time, and the file is
        // removed right after each load so it cannot affect the next pair.
        static const QRegularExpression fileKey(QStringLiteral("\\b([a-z]+)/([a-zA-Z]+)\\b"));
        const QString iniPath = QDir(AppPaths::configDir()).filePath(QStringLiteral("runtime.ini"));
        QVERIFY(AppPaths::ensureDir(AppPaths::configDir()));
        for (auto it = fileKey.globalMatch(problems); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            QFile file(iniPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[%1]\n%2=%3\n").arg(match.captured(1), match.captured(2), kKey).toUtf8());
            file.close();
            const RuntimeConfig config = AppConfig::load();
            file.remove();
            QVERIFY2(config.serviceRoot == kKey || config.accessKey == kKey, qPrintable(match.captured()));
        }
    }
};

VG_TEST(RuntimeConfigTest)
#include "RuntimeConfigTest.moc"
