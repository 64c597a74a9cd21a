/*
 * Tests the settings store through Helper's save and read functions. Values must outlive a new
 * store, empty text must stay a value, and secrets such as passwords and the cookie must go to a
 * separate secrets.json, never the settings file. Both files and the folder must be readable by
 * the owner alone. FakeSecretsInPlace swaps in a store backed by FakeSecretStore, so tests can
 * make reads or writes fail, or hold answers, and check how the secret cache recovers and orders
 * writes. The rest covers a corrupt secrets file and small Helper string functions.
 */
#include "AppPaths.h"
#include "FakeSecretStore.h"
#include "HelperSettings.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// Puts a settings store with a fake secret store in place of the process's one, until it goes.
struct FakeSecretsInPlace
{
    // The store created below takes ownership; this pointer is kept only to steer the fake and
    // read back what reached it.
    FakeSecretStore *secrets = new FakeSecretStore;

    FakeSecretsInPlace()
    {
        // The fake-backed store uses the real config folder, so only the secret side differs from
        // the default.
        SettingsStore::setInstance(
            std::make_unique<SettingsStore>(AppPaths::configDir(), std::unique_ptr<SecretStore>(secrets)));
    }
    // Resetting at scope end keeps later tests from seeing the fake store.
    ~FakeSecretsInPlace() { SettingsStore::reset(); }
};

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test starts from a new store that knows only what is on disk.
    void init() { SettingsStore::reset(); }

    void valuesSurviveANewStore()
    {
        QVERIFY(Helper::saveSettingValue(QStringLiteral("1"), SettingsKeys::kAutoLogin));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("demo"), SettingsKeys::kLoginName2));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("s3cr=t&"), SettingsKeys::kPassword));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("ASP.NET_SessionId=abc"), SettingsKeys::kCookie));
        // Start times are keyed per name through startTimeKey; "AB/12" is the name here.
        QVERIFY(Helper::saveSettingValue(QStringLiteral("05/01/2024 08:00:00"), SettingsKeys::startTimeKey(QStringLiteral("AB/12"))));

        SettingsStore::reset();   // a new store reads only what reached the disk
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kAutoLogin), QStringLiteral("1"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kLoginName2), QStringLiteral("demo"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword), QStringLiteral("s3cr=t&"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kCookie), QStringLiteral("ASP.NET_SessionId=abc"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::startTimeKey(QStringLiteral("AB/12"))),
                 QStringLiteral("05/01/2024 08:00:00"));
        // The lower-case name finds nothing, so the name in the key is case-sensitive.
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::startTimeKey(QStringLiteral("ab/12"))), std::nullopt);
        QCOMPARE(Helper::readSettingsByKey(QStringLiteral("never written")), std::nullopt);
    }

    // An empty text reads back as an empty QString, not as nullopt.
    void emptyTextIsAValue()
    {
        QVERIFY(Helper::saveSettingValue(QString(), SettingsKeys::kLastSerialNumber));
        QVERIFY(Helper::saveSettingValue(QString(), SettingsKeys::kPassword2));
        SettingsStore::reset();
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kLastSerialNumber), QString());
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword2), QString());
    }

    // The login name is plain and must be in the settings file; the password and cookie are
    // secrets and must not.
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
            // Qt's User bits describe the running user's own access, so they are masked out; what
            // remains must be exactly owner read and write, with nothing for group or others.
            const auto mode = QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
            QCOMPARE(mode, ownerOnlyFile);
        }
        const auto folderMode = QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        // The folder must be owner-only too, with execute so the owner can enter it.
        QCOMPARE(folderMode, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The start-up's load reads each secret once; one that failed is not taken for absent and is read again.
    void secretsLoadedAndReadAgainAfterAFailure()
    {
        // All reads fail, so each of the three secrets the load reads logs one warning, and all
        // three are expected.
        FakeSecretsInPlace fake;
        fake.secrets->setValue(SettingsKeys::kPassword2, QStringLiteral("remembered"));
        fake.secrets->setReadsFail(true);
        QObject context;
        QList<bool> loads;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        // The callback has already run when loadSecrets returns, with false because not every
        // secret could be read.
        SettingsStore::instance().loadSecrets(&context, [&](bool complete) { loads.append(complete); });
        QCOMPARE(loads, QList<bool>{false});
        QCOMPARE(fake.secrets->readCount(), 3);
        // A failed read is recorded as Failed, not as Absent, so the value is not taken to be
        // missing.
        QCOMPARE(SettingsStore::instance().secrets().state(SettingsKeys::kPassword2), SecretCache::State::Failed);

        fake.secrets->setReadsFail(false);
        // With reads working again, a Failed secret is read again on demand and its value found.
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword2), QStringLiteral("remembered"));
        // A second load, all reads succeeding, reports true; a secret never set is now Absent.
        SettingsStore::instance().loadSecrets(&context, [&](bool complete) { loads.append(complete); });
        QCOMPARE(loads, (QList<bool>{false, true}));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword), std::nullopt);
        QCOMPARE(SettingsStore::instance().secrets().state(SettingsKeys::kPassword), SecretCache::State::Absent);
        QCOMPARE(fake.secrets->readCount(), 6);
    }

    // A store that answers later (a keychain): saves return at once without running the event loop, the
    // value is there to read at once, and the changes reach the store in order, the last one standing.
    void secretChangesGoThroughInOrder()
    {
        FakeSecretsInPlace fake;
        // With answers held, the fake queues every write until answerAll.
        fake.secrets->setHoldAnswers(true);
        QObject context;
        bool queuedRan = false;
        // This queued call runs only if the event loop turns, so queuedRan staying false shows
        // saves did not spin the loop.
        QMetaObject::invokeMethod(&context, [&] { queuedRan = true; }, Qt::QueuedConnection);
        for (const char *value : {"first", "second", "third"})
            QVERIFY(Helper::saveSettingValue(QString::fromLatin1(value), SettingsKeys::kPassword));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("ASP.NET_SessionId=abc"), SettingsKeys::kCookie));
        QVERIFY(SettingsStore::instance().remove(SettingsKeys::kCookie));
        // Reads see the last saved value before the fake has answered.
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword), QStringLiteral("third"));
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kCookie), std::nullopt);
        QVERIFY(!queuedRan);

        // Once the held writes are delivered in order, the password ends as "third", the cookie
        // removal lands last, and nothing is left pending.
        fake.secrets->answerAll();
        QCOMPARE(fake.secrets->value(SettingsKeys::kPassword), QStringLiteral("third"));
        QCOMPARE(fake.secrets->value(SettingsKeys::kCookie), std::nullopt);
        QCOMPARE(fake.secrets->landed().last().first, SettingsKeys::kCookie);
        QCOMPARE(SettingsStore::instance().secrets().pendingWrites(), 0);
        QFile settings(SettingsStore::instance().filePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // Even the final password never reaches the plain settings file.
        QVERIFY(!settings.readAll().contains("third"));
    }

    // A change the store refused is kept and lands with the next save of any secret.
    void failedSecretWriteLandsWithTheNextSave()
    {
        FakeSecretsInPlace fake;
        // A failing write logs a warning naming the key, stays pending, and the cached value still
        // reads back.
        fake.secrets->setWritesFail(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be stored.*kPassword2")));
        QVERIFY(Helper::saveSettingValue(QStringLiteral("pw"), SettingsKeys::kPassword2));
        QCOMPARE(SettingsStore::instance().secrets().pendingWrites(), 1);
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword2), QStringLiteral("pw"));

        fake.secrets->setWritesFail(false);
        // Saving another secret delivers the held password first, then the cookie, in that order.
        QVERIFY(Helper::saveSettingValue(QStringLiteral("c"), SettingsKeys::kCookie));
        QCOMPARE(fake.secrets->landed(),
                 (QList<FakeSecretStore::Change>{{SettingsKeys::kPassword2, QStringLiteral("pw")},
                                                 {SettingsKeys::kCookie, QStringLiteral("c")}}));
    }

    // The default store of a run without keychain: a corrupt secrets file is moved aside, never overwritten.
    void corruptSecretsFileIsMovedAside()
    {
        const QString path = QDir(AppPaths::configDir()).filePath(QStringLiteral("secrets.json"));
        const QString aside = path + QStringLiteral(".corrupt");
        // An old .corrupt file is removed first, so the check below reads this test's bytes.
        QFile::remove(aside);
        {
            // The inner scope closes the file, so the truncated JSON is on disk before the store
            // reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"kPassword\": ");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moved aside")));
        // A secrets file that does not parse gives no value, with a warning, and the secret counts
        // as Absent.
        QCOMPARE(Helper::readSettingsByKey(SettingsKeys::kPassword), std::nullopt);
        QCOMPARE(SettingsStore::instance().secrets().state(SettingsKeys::kPassword), SecretCache::State::Absent);
        QVERIFY(Helper::saveSettingValue(QStringLiteral("pw"), SettingsKeys::kPassword));

        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The aside file keeps the corrupt bytes unchanged.
        QCOMPARE(kept.readAll(), QByteArray("{\"kPassword\": "));
        QFile rewritten(path);
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        // The rewritten file holds only the newly saved password.
        QCOMPARE(QJsonDocument::fromJson(rewritten.readAll()).object(),
                 (QJsonObject{{SettingsKeys::kPassword, QStringLiteral("pw")}}));
    }

    void blankTests()
    {
        // A single space passes this test while an empty text, a missing value, JSON null and
        // undefined do not; the number 0 passes.
        QVERIFY(Helper::isNOTStringNullOrWhitespace(std::optional<QString>(QStringLiteral(" "))));
        QVERIFY(!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(QString())));
        QVERIFY(!Helper::isNOTStringNullOrWhitespace(std::optional<QString>()));
        QVERIFY(!Helper::isNOTStringNullOrWhitespace(QJsonValue(QJsonValue::Null)));
        QVERIFY(!Helper::isNOTStringNullOrWhitespace(QJsonValue(QJsonValue::Undefined)));
        QVERIFY(Helper::isNOTStringNullOrWhitespace(QJsonValue(0)));

        // Spaces and tabs count as blank here, but a line feed does not, and surrounding spaces
        // are kept in a non-blank text.
        QCOMPARE(Helper::isNotNullString(QStringLiteral(" ")), std::nullopt);
        QCOMPARE(Helper::isNotNullString(QStringLiteral(" \t ")), std::nullopt);
        QCOMPARE(Helper::isNotNullString(std::nullopt), std::nullopt);
        // Line breaks are not blanks for this test.
        QCOMPARE(Helper::isNotNullString(QStringLiteral("\n")), QStringLiteral("\n"));
        QCOMPARE(Helper::isNotNullString(QStringLiteral(" a ")), QStringLiteral(" a "));

        // A JSON null becomes an empty string.
        QCOMPARE(Helper::ensureNotNull(QJsonValue::Null), QString());
        QCOMPARE(Helper::ensureNotNull(QJsonValue(QStringLiteral("x"))), QStringLiteral("x"));
    }

    // The angle brackets and the spaces between groups are removed; an input of two characters or
    // fewer gives an empty string.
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

    // The version must be non-empty, and the bundle identifier must contain at least one dot.
    void packageFacts()
    {
        QVERIFY(!Helper::appVersion().isEmpty());
        QVERIFY(Helper::appBundleID().contains(QLatin1Char('.')));
    }
};

VG_TEST(SettingsTest)
#include "SettingsTest.moc"
