#pragma once

#include <array>
#include <csignal>

// Qt Test (6.4) leaves its crash handler installed when qExec returns, and the next qExec records that leftover
// as the handler to chain to. A fatal signal after the second test class of a process (a crash, the leak
// checker's abort at exit, a SIGTERM from ctest) then re-raises into the same handler for ever, attaching gdb
// each round. The guard puts back, when it goes, the handlers it found, wherever Qt Test's is still in place.
class CrashHandlerGuard
{
public:
    CrashHandlerGuard();
    ~CrashHandlerGuard();

    CrashHandlerGuard(const CrashHandlerGuard &) = delete;
    CrashHandlerGuard &operator=(const CrashHandlerGuard &) = delete;

private:
    // The signals Qt Test takes over.
    static constexpr std::array<int, 10> kSignals{SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGABRT,
                                                  SIGBUS,  SIGFPE,  SIGSEGV, SIGPIPE, SIGTERM};
    std::array<struct sigaction, kSignals.size()> m_found{};
};
