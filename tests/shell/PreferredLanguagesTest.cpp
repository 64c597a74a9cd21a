/*
 * Tests that the language list the desktop reports decides the interface language. It checks the
 * value PreferredLanguages::store writes under kAppleLanguages, the language code MoreAppVC
 * reports, and the locale of TimePickerView's date picker. initTestCase records the interface
 * language, and cleanupTestCase restores it and removes the stored key, so the store left behind
 * by the rows does not outlast the test.
 */
#include "MoreAppVC.h"
#include "PreferredLanguages.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TestRegistry.h"
#include "Texts.h"
#include "TimePickerView.h"

#include <QDateTimeEdit>
#include <QTest>

// The report page and the time picker speak the language the interface shows, whatever names the desktop
// gives its languages.
class PreferredLanguagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_interface = Texts::language(); }
    void cleanupTestCase()
    {
        // Maps the recorded interface language back to a desktop name: zh_CN to "zh-Hans",
        // anything else to "en".
        Texts::useLanguages({m_interface == QLatin1String("zh_CN") ? QStringLiteral("zh-Hans") : QStringLiteral("en")});
        SettingsStore::instance().remove(SettingsKeys::kAppleLanguages);
    }

    void followTheInterface_data()
    {
        QTest::addColumn<QStringList>("desktop");     // what the desktop reports
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reportLanguage");
        QTest::addColumn<QString>("pickerLocale");
        // Any English list, or a bare "C" locale, gives the "en" interface. Chinese names,
        // scripted or regional, give "zh_CN", stored as "zh-Hans", with report code "zh-cn".
        QTest::newRow("English desktop") << QStringList{"en-US", "en-Latn-US", "en"} << "en" << "en" << "en-us" << "en_US";
        QTest::newRow("British desktop") << QStringList{"en-GB", "en"} << "en" << "en" << "en-us" << "en_US";
        QTest::newRow("bare machine") << QStringList{"C"} << "en" << "en" << "en-us" << "en_US";
        QTest::newRow("Chinese desktop") << QStringList{"zh-Hans-CN", "zh-CN", "en"} << "zh_CN" << "zh-Hans" << "zh-cn"
                                         << "zh_CN";
        QTest::newRow("Chinese, regional name") << QStringList{"zh-CN"} << "zh_CN" << "zh-Hans" << "zh-cn" << "zh_CN";
    }
    void followTheInterface()
    {
        QFETCH(QStringList, desktop);
        QFETCH(QString, interface);
        QFETCH(QString, stored);
        QFETCH(QString, reportLanguage);
        QFETCH(QString, pickerLocale);
        Texts::useLanguages(desktop);
        QCOMPARE(Texts::language(), interface);

        // store() must report success before the stored value is read back.
        QVERIFY(PreferredLanguages::store());
        QCOMPARE(SettingsStore::instance().read(SettingsKeys::kAppleLanguages), std::optional<QString>(stored));
        QCOMPARE(PreferredLanguages::appleLanguages(), QStringList{stored});

        MoreAppVC more;
        // The view is loaded before the language is read.
        more.loadViewIfNeeded();
        QCOMPARE(more.language(), reportLanguage);
        TimePickerView picker(QRect(0, 0, 320, 260), true);
        QCOMPARE(picker.datePicker()->locale().name(), pickerLocale);
    }

    // Nothing stored yet (a screen before the launch stored it): the interface's list all the same.
    void nothingStored()
    {
        // With the key removed, appleLanguages still gives the interface's own language.
        Texts::useLanguages({QStringLiteral("en-US")});
        SettingsStore::instance().remove(SettingsKeys::kAppleLanguages);
        QCOMPARE(PreferredLanguages::appleLanguages(), QStringList{QStringLiteral("en")});
    }

private:
    QString m_interface;
};

VG_TEST(PreferredLanguagesTest)
#include "PreferredLanguagesTest.moc"
