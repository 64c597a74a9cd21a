/*
 * Checks DemoData on its own, without a simulator: the shape of the built-in content, loading from
 * JSON files, what the error messages name, and that account trees with a parent loop still end.
 * Each load row is written to a file in a temporary directory and loaded over the built-in
 * content. A success therefore shows as the demo account vanishing, and a failure as it surviving.
 */
#include "DemoData.h"
#include "TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes content to data.json in dir and returns its path, or an empty string when the file cannot
// be opened.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString name = dir.filePath(QStringLiteral("data.json"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(content);
    return name;
}
} // namespace

class DemoDataTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void builtInContent();
    void load_data();
    void load();
    void missingFile();
    void parentLoopEnds();
};

void DemoDataTest::builtInContent()
{
    DemoData data;
    QVERIFY2(data.loadBuiltIn(), qPrintable(data.errorString()));

    const auto demo = data.account(QStringLiteral("demo"));
    QVERIFY(demo);
    QCOMPARE(demo->UserType, 4);
    QVERIFY(!demo->ParLoginName.isEmpty());
    QVERIFY(data.checkPassword(QStringLiteral("demo"), QStringLiteral("demo123")));
    QVERIFY(data.checkPassword(QStringLiteral("dealer"), QStringLiteral("dealer123")));

    const QString dealer = QStringLiteral("dealer");
    // Counts the dealer's direct accounts per user type and notes whether any of them has accounts
    // of its own. Each of types 1 to 4 must appear at least three times, and including lower
    // levels must give more accounts.
    QMap<int, int> directByType;
    bool hasOwnSubordinates = false;
    for (const DemoData::Account &account : data.subordinates(dealer, false)) {
        ++directByType[account.UserType];
        hasOwnSubordinates |= !data.subordinates(account.LoginName, false).isEmpty();
    }
    for (int type = 1; type <= 4; ++type)
        QVERIFY2(directByType.value(type) >= 3, qPrintable(QStringLiteral("user type %1").arg(type)));
    QVERIFY(hasOwnSubordinates);
    QVERIFY(data.subordinates(dealer, true).size() > data.subordinates(dealer, false).size());

    const auto all = data.accounts();
    // At least one user name has a character above U+2E80, where the CJK blocks begin, so
    // non-ASCII names are covered.
    QVERIFY(std::any_of(all.cbegin(), all.cend(), [](const DemoData::Account &a) {
        return std::any_of(a.UserName.cbegin(), a.UserName.cend(), [](QChar c) { return c.unicode() > 0x2e80; });
    }));
}

void DemoDataTest::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("errorPart");

    // An unknown top-level section is ignored, and an empty object loads as no accounts. Each
    // failing row names a part the error message must contain.
    QTest::newRow("accounts and an extra section")
        << QByteArray(R"({"Accounts":[{"LoginName":"x","Password":"p","CreateTime":1389189000000}],"Devices":[1]})")
        << true << QString();
    QTest::newRow("no accounts") << QByteArray("{}") << true << QString();
    QTest::newRow("not JSON") << QByteArray("{\"Accounts\": [") << false << QStringLiteral("invalid JSON");
    QTest::newRow("top level array") << QByteArray("[]") << false << QStringLiteral("not an object");
    QTest::newRow("accounts not an array") << QByteArray(R"({"Accounts":{}})") << false
                                           << QStringLiteral("not an array");
    QTest::newRow("account without name") << QByteArray(R"({"Accounts":[{"Password":"p"}]})") << false
                                          << QStringLiteral("LoginName");
}

void DemoDataTest::load()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(QString, errorPart);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = writeFile(dir, content);
    DemoData data;
    // Built-in content is loaded first so that a failed load can be seen to keep it.
    QVERIFY(data.loadBuiltIn());

    QCOMPARE(data.load(file), ok);
    if (ok) {
        QVERIFY(data.errorString().isEmpty());
        QVERIFY(!data.account(QStringLiteral("demo")));
        return;
    }
    QVERIFY2(data.errorString().contains(errorPart), qPrintable(data.errorString()));
    QVERIFY2(data.errorString().contains(file), "the message names the file");
    QVERIFY2(data.account(QStringLiteral("demo")), "a failed load keeps the previous content");
}

void DemoDataTest::missingFile()
{
    DemoData data;
    QVERIFY(!data.load(QStringLiteral("/nonexistent/demo.json")));
    QVERIFY(data.errorString().contains(QLatin1String("/nonexistent/demo.json")));
}

void DemoDataTest::parentLoopEnds()
{
    DemoData data;
    // a and b are each other's parent. isBelow and subordinates must stop instead of following the
    // loop, and c, which no account names, has no subordinates.
    QVERIFY(data.loadJson(R"({"Accounts":[{"LoginName":"a","ParLoginName":"b"},{"LoginName":"b","ParLoginName":"a"}]})"));
    QVERIFY(!data.isBelow(QStringLiteral("a"), QStringLiteral("c")));
    QCOMPARE(data.subordinates(QStringLiteral("c"), true).size(), 0);
}

VG_TEST(DemoDataTest)
#include "DemoDataTest.moc"
