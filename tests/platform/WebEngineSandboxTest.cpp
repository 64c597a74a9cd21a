/*
 * Tests WebEngineSandbox, which builds the engine's flags from a user id and the given value of
 * QTWEBENGINE_CHROMIUM_FLAGS. For uid 0 it appends --no-sandbox unless it is already there; for
 * other users it leaves the flags alone. apply writes the result to the environment and warns only
 * the first time. The variable's starting state is saved once and restored after every test, so no
 * test sees another's changes.
 */
#include "TestRegistry.h"
#include "WebEngineSandbox.h"

#include <QRegularExpression>
#include <QTest>

namespace {

constexpr char kVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
// Matches a warning that begins "running as root: " and mentions the sandbox anywhere after that.
const QRegularExpression kWarning(QStringLiteral("^running as root: .*sandbox"));

} // namespace

// Run as root the engine ends the whole app on its first page unless its sandbox is off; for anyone else the
// engine's flags stay as they were given.
class WebEngineSandboxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_given = qgetenv(kVariable); m_wasSet = qEnvironmentVariableIsSet(kVariable); }
    void cleanup()
    {
        // A variable that was unset is unset again, not left set to an empty value.
        if (m_wasSet)
            qputenv(kVariable, m_given);
        else
            qunsetenv(kVariable);
    }

    void flags_data()
    {
        QTest::addColumn<uint>("user");
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("flags");
        // uid 0 is root, and 1000 serves as any other uid.
        QTest::newRow("root, none given") << 0u << QByteArray() << QByteArray("--no-sandbox");
        // Blank input counts as none, so the result has no leading spaces.
        QTest::newRow("root, blank") << 0u << QByteArray("  ") << QByteArray("--no-sandbox");
        QTest::newRow("root keeps the others") << 0u << QByteArray("--disable-gpu --lang=de")
                                               << QByteArray("--disable-gpu --lang=de --no-sandbox");
        // An existing --no-sandbox stays where it was, with the given spacing, and is not added a
        // second time.
        QTest::newRow("root, already off") << 0u << QByteArray("--disable-gpu  --no-sandbox --lang=de")
                                           << QByteArray("--disable-gpu  --no-sandbox --lang=de");
        QTest::newRow("user, none given") << 1000u << QByteArray() << QByteArray();
        QTest::newRow("user keeps the given") << 1000u << QByteArray("--disable-gpu") << QByteArray("--disable-gpu");
    }
    void flags()
    {
        QFETCH(uint, user);
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, flags);
        QCOMPARE(WebEngineSandbox::flags(user, given), flags);
    }

    // The environment is what the engine reads; the warning says why once, however often the module is set up.
    void asRootTheEnvironmentTurnsTheSandboxOffWithOneWarning()
    {
        qputenv(kVariable, "--disable-gpu");
        QTest::ignoreMessage(QtWarningMsg, kWarning);
        WebEngineSandbox::apply(0);
        QCOMPARE(qgetenv(kVariable), QByteArray("--disable-gpu --no-sandbox"));
        // From here on a matching warning fails the test, so the second apply must be silent. The
        // unchanged value shows that the flag was not appended again.
        QTest::failOnWarning(kWarning);
        WebEngineSandbox::apply(0);
        QCOMPARE(qgetenv(kVariable), QByteArray("--disable-gpu --no-sandbox"));
    }

    void anotherUserLeavesTheEnvironmentAlone()
    {
        QTest::failOnWarning(kWarning);
        qunsetenv(kVariable);
        WebEngineSandbox::apply(1000);
        QVERIFY(!qEnvironmentVariableIsSet(kVariable));
        qputenv(kVariable, "--disable-gpu");
        WebEngineSandbox::apply(1000);
        QCOMPARE(qgetenv(kVariable), QByteArray("--disable-gpu"));
    }

private:
    QByteArray m_given;
    bool m_wasSet = false;
};

VG_TEST(WebEngineSandboxTest)
#include "WebEngineSandboxTest.moc"
