/*
 * Drives the demo app through its login screen with a polling timer, then hands the rest of the
 * tour to a TourRun built from every stage. start makes the screenshot folder and starts the clock
 * and timer; each tick gives up after kGiveUpMs, waits for the window to rest and settle, shoots
 * the login screen, then types the demo credentials and starts the run. Failures from both phases
 * gather in m_failures, and report turns them into the exit status when the run finishes.
 */
#include "DemoTour.h"

#include "RootWindow.h"
#include "Screen.h"
#include "TourPicture.h"
#include "TourStages.h"
#include "TourUi.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// The simulator's demo account.
const QString kLoginName = QStringLiteral("demo");
const QString kPassword = QStringLiteral("demo123");

void say(const QString &text)
{
    std::fprintf(stderr, "demotour: %s\n", qPrintable(text));
}

} // namespace

// m_run is declared after m_screens and m_options, so both are already built when its stages and
// settle time are taken from them.
DemoTour::DemoTour(AppDelegate &delegate, const Options &options, QObject *parent)
    : QObject(parent)
    , m_screens(delegate)
    , m_options(options)
    , m_run(TourStages::all(m_screens, this), options.settleMs, [this] { return windowAtRest(); },
            [this](const QString &name) { shoot(name); })
{
    m_poll.setInterval(TourRun::kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &DemoTour::poll);
    connect(&m_run, &TourRun::failed, this, &DemoTour::fail);
    connect(&m_run, &TourRun::noted, this, &say);
    connect(&m_run, &TourRun::finished, this, &DemoTour::report);
}

void DemoTour::start()
{
    // mkpath also succeeds when the folder exists; a failure ends the tour with status 1 before
    // any polling.
    if (!QDir().mkpath(m_options.screenshotDir)) {
        say(QStringLiteral("cannot create %1").arg(m_options.screenshotDir));
        finish(1);
        return;
    }
    m_sinceStart.start();
    m_poll.start();
}

bool DemoTour::windowAtRest() const
{
    RootWindow *window = m_screens.window();
    return window && window->isLaunched() && !window->isInTransition() && !m_screens.topArriving();
}

void DemoTour::poll()
{
    // Counted from start, so 150000 ms reports "150 s" whatever step was reached.
    if (m_sinceStart.elapsed() > kGiveUpMs) {
        fail(QStringLiteral("login.png: the login screen was not ready after %1 s").arg(kGiveUpMs / 1000));
        finish(1);
        return;
    }
    // The settle time is also measured from start, not from when the window came to rest.
    if (!windowAtRest() || m_sinceStart.elapsed() < m_options.settleMs)
        return;
    RootWindow *window = m_screens.window();
    QWidget *login = window->rootViewController();
    // Any other root screen, or none, just waits for the next tick.
    if (!login || login->objectName() != QLatin1String("LoginVC"))
        return;

    switch (m_step) {
    case Step::LoginScreen:
        // Only a window with a single layer is shot, so nothing over the login screen appears in
        // the picture.
        if (window->layers().size() != 1)
            return;
        shoot(QStringLiteral("login.png"));
        m_step = Step::Login;
        return;
    case Step::Login:
        TourUi::type(TourUi::find(login, QStringLiteral("txtName")), kLoginName);
        TourUi::type(TourUi::find(login, QStringLiteral("txtPassword")), kPassword);
        if (!TourUi::tap(TourUi::find(login, QStringLiteral("btnLogin")))) {
            fail(QStringLiteral("the login screen has no login button"));
            finish(1);
            return;
        }
        // The main interface's tabs and the stages after them have limits of their own.
        m_poll.stop();
        m_run.start();
        return;
    }
}

void DemoTour::report()
{
    // Without check, failures were only printed as they happened and the exit status stays 0.
    if (m_options.check && !m_failures.isEmpty()) {
        say(QStringLiteral("the tour failed %1 time(s):").arg(m_failures.size()));
        for (const QString &failure : std::as_const(m_failures))
            std::fprintf(stderr, "  - %s\n", qPrintable(failure));
        finish(1);
        return;
    }
    finish(0);
}

void DemoTour::shoot(const QString &name)
{
    const QString path = QDir(m_options.screenshotDir).filePath(name);
    const QImage picture = TourPicture::grab(m_screens.window());
    if (!picture.save(path)) {
        fail(QStringLiteral("could not save %1").arg(path));
        return;
    }
    // A blank picture is still saved and printed, but counted as a failure.
    if (TourPicture::isBlank(picture))
        fail(QStringLiteral("%1 is blank").arg(name));
    std::printf("screenshot %s\n", qPrintable(path));
    std::fflush(stdout);
}

void DemoTour::fail(const QString &what)
{
    say(what);
    m_failures.append(what);
}

void DemoTour::finish(int exitCode)
{
    m_poll.stop();
    // On success without quitWhenDone the app keeps running after the tour.
    if (m_options.quitWhenDone || exitCode != 0)
        QCoreApplication::exit(exitCode);
}
