#include "AppConfig.h"
#include "AppPaths.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

class RuntimeConfigTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void guid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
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
        QVERIFY(AppPaths::ensureDir(AppPaths::configDir()));
        QFile file(QDir(AppPaths::configDir()).filePath(QStringLiteral("runtime.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[service]\nroot=http://file.host/\naccessKey=6F9A2C4E-1B3D-4E5F-8A7B-9C0D1E2F3A4B\n[map]\nkey=filekey\n");
        file.close();

        RuntimeConfig config = AppConfig::load();
        QCOMPARE(config.serviceRoot, QStringLiteral("http://file.host/"));
        QCOMPARE(config.mapKey, QStringLiteral("filekey"));
        QVERIFY(config.problems().isEmpty());

        qputenv("VG_SERVICE_ROOT", "http://env.host:81");
        config = AppConfig::load();
        QCOMPARE(config.serviceRoot, QStringLiteral("http://env.host:81/"));

        config = AppConfig::load({QStringLiteral("app"), QStringLiteral("--service-root"), QStringLiteral("http://cli.host/")});
        QCOMPARE(config.serviceRoot, QStringLiteral("http://cli.host/"));
        qunsetenv("VG_SERVICE_ROOT");

        config.accessKey.clear();
        QCOMPARE(config.problems().size(), 1);
        file.remove();
        QCOMPARE(AppConfig::load().problems().size(), 2);
    }
};

VG_TEST(RuntimeConfigTest)
#include "RuntimeConfigTest.moc"
