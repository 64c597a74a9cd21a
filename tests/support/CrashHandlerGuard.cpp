/*
 * Puts back, on destruction, the signal handlers recorded at construction, for each signal whose
 * current handler lies in the same loaded library as QTest::qExec while the recorded one did not.
 * A handler is told apart only by the base of the object it lives in, which dladdr reports.
 */
#include "CrashHandlerGuard.h"

#include <QTest>

#include <dlfcn.h>

namespace {

const void *handlerOf(const struct sigaction &action)
{
    // With SA_SIGINFO the handler is in sa_sigaction, otherwise in sa_handler.
    if (action.sa_flags & SA_SIGINFO)
        return reinterpret_cast<const void *>(action.sa_sigaction);
    return reinterpret_cast<const void *>(action.sa_handler);
}

// The library an address lies in; none for SIG_DFL, SIG_IGN and unknown places.
const void *libraryOf(const void *address)
{
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

bool isQtTestHandler(const struct sigaction &action)
{
    using Exec = int (*)(QObject *, int, char **);
    // Computed once per process; the cast selects the qExec overload taking (QObject *, int, char
    // **).
    static const void *qtTest = libraryOf(reinterpret_cast<const void *>(static_cast<Exec>(&QTest::qExec)));
    const void *library = libraryOf(handlerOf(action));
    // A null library (SIG_DFL, SIG_IGN) never counts as Qt Test's, even if qtTest is null too.
    return library && library == qtTest;
}

} // namespace

CrashHandlerGuard::CrashHandlerGuard()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], nullptr, &m_found[i]);
}

CrashHandlerGuard::~CrashHandlerGuard()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction present{};
        // A handler recorded as Qt Test's own is never restored.
        if (sigaction(kSignals[i], nullptr, &present) == 0 && isQtTestHandler(present)
            && !isQtTestHandler(m_found[i]))
            sigaction(kSignals[i], &m_found[i], nullptr);
    }
}
