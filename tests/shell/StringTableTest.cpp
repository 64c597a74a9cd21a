#include "AppConfig.h"
#include "MainInterface.h"
#include "ScreenTable.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Literal keys handed to Texts::text in the sources, in any of the usual string forms.
QSet<QString> keysInSources(const QString &folder)
{
    static const QRegularExpression call(
        QStringLiteral("Texts::text\\(\\s*(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromLatin1|"
                       "QString::fromUtf8)?\\s*\\(?\\s*u?\"((?:[^\"\\\\]|\\\\.)+)\""));
    QSet<QString> keys;
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : call.globalMatch(text))
            keys.insert(match.captured(1));
    }
    return keys;
}

void collectStrings(const QJsonValue &value, QSet<QString> *keys)
{
    if (value.isString())
        keys->insert(value.toString());
    for (const QJsonValue &entry : value.toArray())
        collectStrings(entry, keys);
}

// The lists of string-table keys in the "config" dictionary (the image lists beside them are not keys).
QSet<QString> keysInConfig()
{
    static const QRegularExpression keyList(
        QStringLiteral("^(publicOperate|operateFor.+|SecurityFor.+|moreAppList|RouteListFor.+)$"));
    QSet<QString> keys;
    const QJsonObject &config = AppConfig::dictionary();
    for (auto it = config.begin(); it != config.end(); ++it) {
        if (keyList.match(it.key()).hasMatch())
            collectStrings(it.value(), &keys);
    }
    return keys;
}

// The keys of keys that table has no text for, sorted.
QStringList withoutText(const QSet<QString> &keys, const QHash<QString, QString> &table)
{
    QStringList missing;
    for (const QString &key : keys) {
        if (table.value(key).isEmpty())
            missing.append(key);
    }
    missing.sort();
    return missing;
}

// The text keys of a screen table: each placeholder's title and the note under it.
QSet<QString> keysOfScreens(const QList<ScreenEntry> &screens)
{
    QSet<QString> keys{ScreenTable::kPlaceholderNoteKey};
    for (const ScreenEntry &entry : screens)
        keys.insert(entry.titleKey);
    return keys;
}

} // namespace

class StringTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyKeyTheCodeUsesHasATextInEveryLanguage()
    {
        const QString sources = QFINDTESTDATA("../../src");
        QVERIFY2(!sources.isEmpty(), "the source folder is not found");
        QSet<QString> keys = keysInSources(sources);
        // Keys the shell keeps in tables rather than in calls.
        for (const MainInterface::Tab &tab : MainInterface::tabs())
            keys.insert(tab.titleKey);
        keys.unite(keysOfScreens(ScreenTable::entries()));
        QVERIFY2(keys.contains(QStringLiteral("logining")) && keys.contains(QStringLiteral("bad_netword")),
                 "the scan finds the login screen's keys");
        keys.unite(keysInConfig());

        for (const QString &language : Texts::shippedLanguages()) {
            const QStringList missing = withoutText(keys, Texts::table(language));
            QVERIFY2(missing.isEmpty(), qPrintable(language + QStringLiteral(" has no text for: ") + missing.join(u", ")));
        }
    }

    // The check of the screen table's keys, run on copies of the tables: it sees a text taken out of a
    // language and a title key added to the screens.
    void everyScreenTitleHasATextInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("removedText");
        QTest::addColumn<QString>("addedTitleKey");
        QTest::addColumn<QStringList>("missing");
        for (const QString &language : Texts::shippedLanguages())
            QTest::newRow(qPrintable(language)) << language << QString() << QString() << QStringList();
        QTest::newRow("en without security")
            << QStringLiteral("en") << QStringLiteral("security") << QString() << QStringList{"security"};
        QTest::newRow("zh_CN without the note") << QStringLiteral("zh_CN") << QStringLiteral("placeholder_note")
                                                << QString() << QStringList{"placeholder_note"};
        QTest::newRow("a screen titled with a key of no table")
            << QStringLiteral("en") << QString() << QStringLiteral("obd_dashboard") << QStringList{"obd_dashboard"};
    }

    void everyScreenTitleHasATextInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, removedText);
        QFETCH(QString, addedTitleKey);
        QFETCH(QStringList, missing);
        QHash<QString, QString> table = Texts::table(language);
        QVERIFY(!table.isEmpty());
        if (!removedText.isEmpty())
            QVERIFY(table.remove(removedText));
        QList<ScreenEntry> screens = ScreenTable::entries();
        if (!addedTitleKey.isEmpty())
            screens.append({QStringLiteral("ObdDashboardVC"), {}, addedTitleKey});
        QCOMPARE(withoutText(keysOfScreens(screens), table), missing);
    }

    // A key written twice loses its first text without a word: only the last one is read.
    void everyKeyStandsOnceInItsTable()
    {
        static const QRegularExpression keyLine(QStringLiteral("^\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*:"),
                                                QRegularExpression::MultilineOption);
        for (const QString &language : Texts::shippedLanguages()) {
            QFile file(QStringLiteral(":/strings/%1.json").arg(language));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            QSet<QString> seen;
            QStringList twice;
            for (const QRegularExpressionMatch &match : keyLine.globalMatch(text)) {
                const QString key = match.captured(1);
                if (seen.contains(key))
                    twice.append(key);
                seen.insert(key);
            }
            QCOMPARE(seen.size(), Texts::table(language).size());   // the scan saw every key
            QVERIFY2(twice.isEmpty(), qPrintable(language + QStringLiteral(" has keys twice: ") + twice.join(u", ")));
        }
    }
};

VG_TEST(StringTableTest)

#include "StringTableTest.moc"
