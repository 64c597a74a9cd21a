#include "AppConfig.h"
#include "MainInterface.h"
#include "PlaceholderScreens.h"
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
        for (const PlaceholderScreens::Entry &entry : PlaceholderScreens::entries())
            keys.insert(entry.titleKey);
        QVERIFY2(keys.contains(QStringLiteral("logining")) && keys.contains(QStringLiteral("bad_netword")),
                 "the scan finds the login screen's keys");
        keys.unite(keysInConfig());

        for (const QString &language : Texts::shippedLanguages()) {
            const QHash<QString, QString> table = Texts::table(language);
            QStringList missing;
            for (const QString &key : std::as_const(keys)) {
                if (table.value(key).isEmpty())
                    missing.append(key);
            }
            missing.sort();
            QVERIFY2(missing.isEmpty(), qPrintable(language + QStringLiteral(" has no text for: ") + missing.join(u", ")));
        }
    }
};

VG_TEST(StringTableTest)

#include "StringTableTest.moc"
