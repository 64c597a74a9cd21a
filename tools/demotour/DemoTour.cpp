#include "DemoTour.h"

#include "RootWindow.h"
#include "TabBarController.h"
#include "TourPicture.h"
#include "TourStages.h"
#include "TourUi.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

constexpr int kPollMs = 100;

const char *const kTabPictures[] = {"main-1-home.png", "main-2-devices.png", "main-3-monitoring.png",
                                    "main-4-messages.png"};

// The simulator's demo account.
const QString kLoginName = QStringLiteral("demo");
const QString kPassword = QStringLiteral("demo123");

// The tab's first answers are in, and a tab with a list shows its rows.
bool tabReady(const QWidget *tab)
{
    const auto *list = TourUi::find<QAbstractItemView>(tab, QStringLiteral("tableView"));
    return tab && TourUi::networkIdle() && (!list || TourUi::rowCount(list) > 0);
}

void say(const QString &text)
{
    std::fprintf(stderr, "demotour: %s\n", qPrintable(text));
}

} // namespace

DemoTour::DemoTour(AppDelegate &delegate, const Options &options, QObject *parent)
    : QObject(parent)
    , m_screens(delegate)
    , m_options(options)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &DemoTour::poll);
}

void DemoTour::start()
{
    if (!QDir().mkpath(m_options.screenshotDir)) {
        say(QStringLiteral("cannot create %1").arg(m_options.screenshotDir));
        finish(1);
        return;
    }
    m_sinceStart.start();
    m_sinceStep.start();
    m_poll.start();
}

bool DemoTour::windowSettled(int settleMs) const
{
    RootWindow *window = m_screens.window();
    return window && window->isLaunched() && !window->isInTransition() && !m_screens.topArriving()
           && m_sinceStep.elapsed() >= settleMs;
}

void DemoTour::poll()
{
    // The stages have time limits of their own.
    if (m_step != Step::Stages && m_sinceStart.elapsed() > kGiveUpMs) {
        fail(QStringLiteral("the tour did not reach the main interface in time"));
        finish(1);
        return;
    }
    if (m_step == Step::Stages) {
        runStage();
        return;
    }
    if (!windowSettled(m_options.settleMs))
        return;
    RootWindow *window = m_screens.window();
    QWidget *login = window->rootViewController();
    if (!login || login->objectName() != QLatin1String("LoginVC"))
        return;

    switch (m_step) {
    case Step::LoginScreen:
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
        m_step = Step::MainInterface;
        m_sinceStep.start();
        return;
    case Step::MainInterface:
    case Step::Tabs: {
        TabBarController *tabs = m_screens.tabs();
        if (!tabs || !tabReady(tabs->selectedViewController()))
            return;
        shoot(QString::fromLatin1(kTabPictures[m_tab]));
        if (++m_tab >= tabs->viewControllers().size() || m_tab >= int(std::size(kTabPictures))) {
            m_step = Step::Stages;
            m_stages = TourStages::all(m_screens, this);
            m_stage = 0;
            m_stageStarted = false;
            m_sinceStep.start();
            return;
        }
        tabs->setSelectedIndex(m_tab);
        m_step = Step::Tabs;
        m_sinceStep.start();
        return;
    }
    case Step::Stages:
    case Step::Done:
        return;
    }
}

void DemoTour::runStage()
{
    if (m_stage >= m_stages.size()) {
        m_step = Step::Done;
        if (m_options.check && !m_failures.isEmpty()) {
            say(QStringLiteral("the tour failed %1 time(s):").arg(m_failures.size()));
            for (const QString &failure : std::as_const(m_failures))
                std::fprintf(stderr, "  - %s\n", qPrintable(failure));
            finish(1);
            return;
        }
        finish(0);
        return;
    }
    const TourStage &stage = m_stages.at(m_stage);
    const QString name = stageName(m_stage);
    if (!m_stageStarted) {
        // A stage starts on a window at rest, as a user would act.
        if (!windowSettled(0))
            return;
        if (m_stage > 0 && !TourUi::openDialogs().isEmpty())
            say(QStringLiteral("the stage of %1 left a window open").arg(stageName(m_stage - 1)));
        m_stageStarted = true;
        m_sinceStep.start();
        if (!stage.start())
            missed(name);
        return;
    }
    if (!windowSettled(stage.settleMs >= 0 ? stage.settleMs : m_options.settleMs))
        return;
    if (!m_stagePrepared) {
        const bool ready = stage.ready();
        if (!ready && m_sinceStep.elapsed() < stage.atMostMs)
            return;
        if (!ready)
            fail(QStringLiteral("%1: its screen was not ready after %2 s").arg(name).arg(stage.atMostMs / 1000));
        m_stagePrepared = true;
        if (stage.beforeShot) {
            m_sinceStep.start();
            if (!stage.beforeShot())
                missed(name);
            return;
        }
    }
    if (!stage.picture.isEmpty())
        shoot(stage.picture);
    if (stage.afterShot && !stage.afterShot())
        fail(QStringLiteral("%1: a control it taps after its picture is not there").arg(name));
    nextStage();
}

void DemoTour::missed(const QString &stage)
{
    // A picture now would show the screen before it.
    fail(QStringLiteral("%1: a screen it opens or a control it taps is not there").arg(stage));
    nextStage();
}

void DemoTour::nextStage()
{
    ++m_stage;
    m_stageStarted = false;
    m_stagePrepared = false;
}

QString DemoTour::stageName(int index) const
{
    // A step without a picture is named after the picture it leads to.
    for (int next = index; next < m_stages.size(); ++next) {
        if (!m_stages.at(next).picture.isEmpty())
            return next == index ? m_stages.at(next).picture : QStringLiteral("the way to %1").arg(m_stages.at(next).picture);
    }
    return QStringLiteral("the last step");
}

void DemoTour::shoot(const QString &name)
{
    const QString path = QDir(m_options.screenshotDir).filePath(name);
    const QImage picture = TourPicture::grab(m_screens.window());
    if (!picture.save(path)) {
        fail(QStringLiteral("could not save %1").arg(path));
        return;
    }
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
    if (m_options.quitWhenDone || exitCode != 0)
        QCoreApplication::exit(exitCode);
}
