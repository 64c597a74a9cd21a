/*
 * Turns SIGINT and SIGTERM into a quit of the event loop: the handler only writes one byte into
 * one end of a socket pair, and a notifier on the other end reads it and calls
 * QCoreApplication::quit() on the loop's thread.
 */
#include "SignalQuitter.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Self-pipe: the handler only writes a byte, the notifier quits in the event loop.
int g_pipe[2] = {-1, -1};
}

SignalQuitter::SignalQuitter(QObject *parent)
    : QObject(parent)
{
    // If the pair cannot be made, neither notifier nor handlers are installed, and isInstalled()
    // reports false.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(g_pipe[1], &byte, 1);
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = &SignalQuitter::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

SignalQuitter::~SignalQuitter()
{
    // Default handlers go back before the sockets close, so no later signal writes to a closed
    // descriptor.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool SignalQuitter::isInstalled() const
{
    return m_notifier != nullptr;
}

void SignalQuitter::onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}
