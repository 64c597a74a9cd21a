/*
 * Tests the text and image lookups. It checks which language is chosen from a list of preferred
 * locales, that every shipped table covers the keys of all the others, and that an installed font
 * can draw every Chinese character the texts use. It also checks that images load by name, with or
 * without an extension and a size.
 */
#include "Images.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>

class TextsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void languageChoice_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << QStringList{QStringLiteral("en-US")} << QStringLiteral("en");
        // The first preferred entry decides here; "C" and an empty list both fall back to en.
        QTest::newRow("chinese") << QStringList{QStringLiteral("zh-Hans-CN"), QStringLiteral("en")} << QStringLiteral("zh_CN");
        QTest::newRow("bare machine") << QStringList{QStringLiteral("C")} << QStringLiteral("en");
        QTest::newRow("nothing") << QStringList{} << QStringLiteral("en");
    }
    void languageChoice()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, language);
        Texts::useLanguages(preferred);
        QCOMPARE(Texts::language(), language);
        QVERIFY(!Texts::text(QStringLiteral("bad_netword")).isEmpty());
        // An unknown key gives an empty string.
        QCOMPARE(Texts::text(QStringLiteral("no such key")), QString());
    }

    // Every shipped table has a text for every key of every other table.
    void tablesHaveTheSameKeys()
    {
        const QStringList languages = Texts::shippedLanguages();
        for (const QString &language : languages) {
            const auto table = Texts::table(language);
            QVERIFY2(!table.isEmpty(), qPrintable(language));
            for (const QString &other : languages) {
                const auto otherTable = Texts::table(other);
                // Checking each table against every other catches a key found in only one table,
                // whichever table that is.
                for (auto it = otherTable.cbegin(); it != otherTable.cend(); ++it)
                    QVERIFY2(!table.value(it.key()).isEmpty(), qPrintable(language + QStringLiteral(": ") + it.key()));
            }
        }
    }

    // Without a font that holds them, Chinese texts come out as boxes and nothing warns.
    void chineseTextsHaveAFont()
    {
        QList<char32_t> chinese;
        const auto table = Texts::table(QStringLiteral("zh_CN"));
        for (const QString &text : table) {
            for (char32_t c : text.toUcs4()) {
                // Collects distinct characters at or above U+3000, where the CJK blocks begin, so
                // Latin letters, digits and punctuation are skipped.
                if (c >= 0x3000 && !chinese.contains(c))
                    chinese << c;
            }
        }
        // More than 100 distinct characters guards against a table that is mostly untranslated.
        QVERIFY(chinese.size() > 100);
        const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        // Passes only if a single Simplified Chinese family holds every collected character; the
        // characters are not spread across several fonts.
        const bool drawable = std::any_of(families.cbegin(), families.cend(), [&chinese](const QString &family) {
            const QFontMetrics metrics{QFont(family)};
            return std::all_of(chinese.cbegin(), chinese.cend(), [&metrics](char32_t c) { return metrics.inFontUcs4(c); });
        });
        QVERIFY2(drawable, "no installed font holds every Chinese text (scripts/setup installs fonts-noto-cjk)");
    }

    void imagesByName()
    {
        QVERIFY(!Images::image(QStringLiteral("placeholder")).isNull());
        // A name with a .png extension and a requested size also resolves, while an unknown name
        // gives a null image.
        QVERIFY(!Images::image(QStringLiteral("placeholder.png"), QSize(10, 10)).isNull());
        QVERIFY(Images::image(QStringLiteral("missing")).isNull());
    }
};

VG_TEST(TextsTest)
#include "TextsTest.moc"
