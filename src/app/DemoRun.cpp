#include "DemoRun.h"

#include "AppDelegate.h"
#include "LoginVC.h"
#include "NavViewController.h"
#include "RootWindow.h"
#include "TabBarController.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

namespace {

// Time for a screen's first answers to arrive before its picture is taken.
constexpr int kSettleMs = 2500;
constexpr int kPollMs = 100;

const char *const kTabPictures[] = {"main-1-home.png", "main-2-devices.png", "main-3-monitoring.png",
                                    "main-4-messages.png"};

TabBarController *tabsOf(RootWindow *window)
{
    auto *navigation = qobject_cast<NavViewController *>(window->topLayer());
    if (!navigation || navigation->viewControllers().isEmpty())
        return nullptr;
    return qobject_cast<TabBarController *>(navigation->viewControllers().first());
}

} // namespace

DemoRun::DemoRun(AppDelegate &delegate, const Options &options, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_options(options)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &DemoRun::poll);
}

void DemoRun::start()
{
    if (!m_options.screenshotDir.isEmpty() && !QDir().mkpath(m_options.screenshotDir)) {
        std::fprintf(stderr, "vehicleguard: cannot create %s\n", qPrintable(m_options.screenshotDir));
        finish(1);
        return;
    }
    m_sinceStart.start();
    m_sinceStep.start();
    m_poll.start();
}

bool DemoRun::windowSettled() const
{
    RootWindow *window = m_delegate.window();
    return window && window->isLaunched() && !window->isInTransition() && m_sinceStep.elapsed() >= kSettleMs;
}

void DemoRun::poll()
{
    if (m_sinceStart.elapsed() > kGiveUpMs) {
        std::fprintf(stderr, "vehicleguard: the demo run did not reach the main interface in time\n");
        finish(1);
        return;
    }
    RootWindow *window = m_delegate.window();
    if (!windowSettled())
        return;
    auto *login = qobject_cast<LoginVC *>(window->rootViewController());

    switch (m_step) {
    case Step::LoginScreen:
        if (window->layers().size() != 1 || !login)
            return;
        shoot(QStringLiteral("login.png"));
        m_step = m_options.loginName.isEmpty() ? Step::Done : Step::Login;
        if (m_step == Step::Done)
            finish(0);
        return;
    case Step::Login:
        login->txtName()->setText(m_options.loginName);
        login->txtPassword()->setText(m_options.password);
        login->clickLogin();
        m_step = Step::MainInterface;
        m_sinceStep.start();
        return;
    case Step::MainInterface:
    case Step::Tabs: {
        TabBarController *tabs = tabsOf(window);
        if (!tabs)
            return;
        shoot(QString::fromLatin1(kTabPictures[m_tab]));
        if (++m_tab >= tabs->viewControllers().size() || m_tab >= int(std::size(kTabPictures))) {
            m_step = Step::Done;
            finish(0);
            return;
        }
        tabs->setSelectedIndex(m_tab);
        m_step = Step::Tabs;
        m_sinceStep.start();
        return;
    }
    case Step::Done:
        return;
    }
}

void DemoRun::shoot(const QString &name)
{
    if (m_options.screenshotDir.isEmpty())
        return;
    const QString path = QDir(m_options.screenshotDir).filePath(name);
    if (!m_delegate.window()->grab().save(path)) {
        std::fprintf(stderr, "vehicleguard: could not save %s\n", qPrintable(path));
        return;
    }
    m_saved.append(path);
    std::printf("screenshot %s\n", qPrintable(path));
    std::fflush(stdout);
}

void DemoRun::finish(int exitCode)
{
    m_poll.stop();
    if (m_options.quitWhenDone || exitCode != 0)
        QCoreApplication::exit(exitCode);
}
