#include "CrashHandlerGuard.h"
#include "TestRegistry.h"

#include <QTest>

#include <csignal>

// The shared test runner wraps every test class in a CrashHandlerGuard; without it a crash or the leak
// checker's abort after the second class of an executable loops in Qt Test's handler for ever. While a test
// function runs, Qt Test's own handler is in place: it stands for the one qExec leaves behind.
class CrashHandlerGuardTest : public QObject
{
    Q_OBJECT
public:
    enum Handler { Default, Ignored, QtTest, Other };
    Q_ENUM(Handler)

private Q_SLOTS:
    void init()
    {
        sigaction(kSignal, nullptr, &m_qtTest);
        QVERIFY(m_qtTest.sa_flags & SA_SIGINFO);
    }
    void cleanup() { sigaction(kSignal, &m_qtTest, nullptr); }

    void putsBackWhatItFoundOnlyOverQtTestsHandler_data()
    {
        QTest::addColumn<Handler>("found");
        QTest::addColumn<Handler>("left");
        QTest::addColumn<Handler>("after");
        QTest::newRow("default under Qt Test's leftover") << Default << QtTest << Default;
        QTest::newRow("ignored under Qt Test's leftover") << Ignored << QtTest << Ignored;
        QTest::newRow("another handler set meanwhile stays") << Default << Other << Other;
        QTest::newRow("ignoring set meanwhile stays") << Default << Ignored << Ignored;
        QTest::newRow("Qt Test's own from an outer run stays") << QtTest << QtTest << QtTest;
    }

    void putsBackWhatItFoundOnlyOverQtTestsHandler()
    {
        QFETCH(Handler, found);
        QFETCH(Handler, left);
        QFETCH(Handler, after);
        install(found);
        {
            const CrashHandlerGuard guard;
            install(left);
        }
        QCOMPARE(present(), after);
    }

private:
    static constexpr int kSignal = SIGHUP;

    static void otherHandler(int) {}

    void install(Handler handler) const
    {
        if (handler == QtTest) {
            sigaction(kSignal, &m_qtTest, nullptr);
            return;
        }
        struct sigaction action{};
        sigemptyset(&action.sa_mask);
        action.sa_handler = handler == Default ? SIG_DFL : handler == Ignored ? SIG_IGN : &otherHandler;
        sigaction(kSignal, &action, nullptr);
    }

    Handler present() const
    {
        struct sigaction action{};
        sigaction(kSignal, nullptr, &action);
        if (action.sa_flags & SA_SIGINFO)
            return action.sa_sigaction == m_qtTest.sa_sigaction ? QtTest : Other;
        if (action.sa_handler == SIG_DFL)
            return Default;
        return action.sa_handler == SIG_IGN ? Ignored : Other;
    }

    struct sigaction m_qtTest{};
};

VG_TEST(CrashHandlerGuardTest)

#include "CrashHandlerGuardTest.moc"
