#include "Images.h"
#include "TestRegistry.h"
#include "Texts.h"

#include <QTest>

class TextsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void languageChoice_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << QStringList{QStringLiteral("en-US")} << QStringLiteral("en");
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
                for (auto it = otherTable.cbegin(); it != otherTable.cend(); ++it)
                    QVERIFY2(!table.value(it.key()).isEmpty(), qPrintable(language + QStringLiteral(": ") + it.key()));
            }
        }
    }

    void imagesByName()
    {
        QVERIFY(!Images::image(QStringLiteral("placeholder")).isNull());
        QVERIFY(!Images::image(QStringLiteral("placeholder.png"), QSize(10, 10)).isNull());
        QVERIFY(Images::image(QStringLiteral("missing")).isNull());
    }
};

VG_TEST(TextsTest)
#include "TextsTest.moc"
