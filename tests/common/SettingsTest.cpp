#include "AppPaths.h"
#include "HelperSettings.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class SettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { SettingsStore::reset(); }

    void valuesSurviveANewStore()
    {
        QVERIFY(Helper::saveSettingValue(QStringLiteral("1"), SettingsKeys::kAutoLogin));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("demo"), SettingsKeys::kLoginName2));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("s3cr=t&"), SettingsKeys::kPassword));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("ASP.NET_SessionId=abc"), SettingsKeys::kCookie));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("05/01/2024 08:00:00"), SettingsKeys::startTimeKey(QStringLiteral("AB/12"))));

        SettingsStore::reset();   // a new store reads only what reached the disk
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kAutoLogin), QStringLiteral("1"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kLoginName2), QStringLiteral("demo"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword), QStringLiteral("s3cr=t&"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kCookie), QStringLiteral("ASP.NET_SessionId=abc"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::startTimeKey(QStringLiteral("AB/12"))),
                 QStringLiteral("05/01/2024 08:00:00"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::startTimeKey(QStringLiteral("ab/12"))), std::nullopt);
        QCOMPARE(Helper::readSettingsByKey(QStringLiteral("never written")), std::nullopt);
    }

    void emptyTextIsAValue()
    {
        QVERIFY(Helper::saveSettingValue(QString(), SettingsKeys::kLastSerialNumber));
        QVERIFY(Helper::saveSettingValue(QString(), SettingsKeys::kPassword2));
        SettingsStore::reset();
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kLastSerialNumber), QString());
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword2), QString());
    }

    void noSecretInTheSettingsFileAndOwnerOnlyModes()
    {
        const QString password = QStringLiteral("Pa55-unique-7781");
        const QString cookie = QStringLiteral("ASP.NET_SessionId=unique-cookie-4411");
        QVERIFY(Helper::saveSettingValue(QStringLiteral("dealer"), SettingsKeys::kLoginName));
        QVERIFY(Helper::saveSettingValue(password, SettingsKeys::kPassword2));
        QVERIFY(Helper::saveSettingValue(password, SettingsKeys::kPassword));
        QVERIFY(Helper::saveSettingValue(cookie, SettingsKeys::kCookie));

        const QString settingsPath = SettingsStore::instance().filePath();
        QFile settings(settingsPath);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray content = settings.readAll();
        QVERIFY(content.contains("dealer"));
        QVERIFY(!content.contains(password.toUtf8()));
        QVERIFY(!content.contains("unique-cookie"));

        const auto ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
        const QString folder = AppPaths::configDir();
        const QString secretsPath = QDir(folder).filePath(QStringLiteral("secrets.json"));
        QVERIFY(QFile::exists(secretsPath));
        QVERIFY(secretsPath != settingsPath);
        for (const QString &path : {settingsPath, secretsPath}) {
            const auto mode = QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
            QCOMPARE(mode, ownerOnlyFile);
        }
        const auto folderMode = QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(folderMode, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void blankTests()
    {
        QVERIFY(Helper::isNOTStringNullOrWhitespace(std::optional<QString>(QStringLiteral(" "))));
        QVERIFY(!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(QString())));
        QVERIFY(!Helper::isNOTStringNullOrWhitespace(std::optional<QString>()));
        QVERIFY(!Helper::isNOTStringNullOrWhitespace(QJsonValue(QJsonValue::Null)));
        QVERIFY(!Helper::isNOTStringNullOrWhitespace(QJsonValue(QJsonValue::Undefined)));
        QVERIFY(Helper::isNOTStringNullOrWhitespace(QJsonValue(0)));

        QCOMPARE(Helper::isNotNullString(QStringLiteral(" ")), std::nullopt);
        QCOMPARE(Helper::isNotNullString(QStringLiteral(" \t ")), std::nullopt);
        QCOMPARE(Helper::isNotNullString(std::nullopt), std::nullopt);
        // Line breaks are not blanks for this test.
        QCOMPARE(Helper::isNotNullString(QStringLiteral("\n")), QStringLiteral("\n"));
        QCOMPARE(Helper::isNotNullString(QStringLiteral(" a ")), QStringLiteral(" a "));

        QCOMPARE(Helper::ensureNotNull(QJsonValue::Null), QString());
        QCOMPARE(Helper::ensureNotNull(QJsonValue(QStringLiteral("x"))), QStringLiteral("x"));
    }

    void formatToken_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("description") << QStringLiteral("<ab12 cd34>") << QStringLiteral("ab12cd34");
        QTest::newRow("eight groups") << QStringLiteral("<00112233 44556677 8899aabb ccddeeff 00112233 44556677 8899aabb ccddeeff>")
                                      << QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
        QTest::newRow("two characters") << QStringLiteral("<>") << QString();
        QTest::newRow("one character") << QStringLiteral("<") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void formatToken()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(Helper::formatToken(in), out);
    }

    void packageFacts()
    {
        QVERIFY(!Helper::appVersion().isEmpty());
        QVERIFY(Helper::appBundleID().contains(QLatin1Char('.')));
    }
};

VG_TEST(SettingsTest)
#include "SettingsTest.moc"
