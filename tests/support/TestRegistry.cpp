/*
 * Keeps a process-wide list of named test-object factories, which VG_TEST fills during static
 * initialisation. runAll then runs them in registration order through QTest::qExec, each inside
 * its own CrashHandlerGuard.
 */
#include "TestRegistry.h"

#include "CrashHandlerGuard.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <memory>

namespace {

struct Entry
{
    QString name;
    TestRegistry::Factory factory;
};

// A function-local static, so registrations from other files' static initialisers find it
// constructed whatever their order.
QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}

} // namespace

namespace TestRegistry {

int add(const char *name, Factory factory)
{
    entries().append({QString::fromLatin1(name), std::move(factory)});
    // Exists only to initialise VG_TEST's static int; it is 1 after the first registration.
    return int(entries().size());
}

int runAll(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString only;
    // For "tst Foo -v2", only Foo runs, and qExec sees "tst -v2".
    if (arguments.size() > 1 && !arguments.at(1).startsWith(QLatin1Char('-'))) {
        only = arguments.takeAt(1);
    }
    int failed = 0;
    int ran = 0;
    for (const Entry &entry : entries()) {
        if (!only.isEmpty() && entry.name != only)
            continue;
        std::unique_ptr<QObject> test(entry.factory());
        // Declared after test, it is destroyed first, before the next class's qExec records
        // handlers.
        const CrashHandlerGuard crashHandlers;
        failed += QTest::qExec(test.get(), arguments) != 0 ? 1 : 0;
        ++ran;
    }
    if (ran == 0) {
        qWarning("no test class named %s", qPrintable(only));
        return 1;
    }
    // Counts failed classes, not functions.
    return failed;
}

} // namespace TestRegistry
