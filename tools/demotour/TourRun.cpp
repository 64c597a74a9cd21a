/*
 * Runs the stages on a 100 ms poll. Each tick waits for the window to rest, then starts the stage
 * with begin, waits out the settle time and waits for ready. It may then run beforeShot and wait
 * again, and finally shoots and moves on. m_started and m_prepared record how far the current
 * stage has got. m_sinceWait times each wait, and nextStage resets all three.
 */
#include "TourRun.h"

#include "TourUi.h"

TourRun::TourRun(QList<TourStage> stages, int settleMs, std::function<bool()> windowAtRest,
                 std::function<void(const QString &)> shoot)
    : m_stages(std::move(stages))
    , m_settleMs(settleMs)
    , m_windowAtRest(std::move(windowAtRest))
    , m_shoot(std::move(shoot))
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &TourRun::poll);
}

void TourRun::start()
{
    m_stage = 0;
    m_started = false;
    m_prepared = false;
    m_sinceWait.start();
    m_poll.start();
}

void TourRun::poll()
{
    if (m_stage >= m_stages.size()) {
        m_poll.stop();
        Q_EMIT finished();
        return;
    }
    const TourStage &stage = m_stages.at(m_stage);
    const QString name = stageName(m_stage);
    const bool atRest = m_windowAtRest();
    // Counted from the latest restart of m_sinceWait, so each wait of a stage gets its own full
    // atMostMs.
    const bool overdue = m_sinceWait.elapsed() >= stage.atMostMs;
    if (!atRest) {
        if (overdue)
            stillMoving(name);
        return;
    }
    if (!m_started) {
        begin(stage, name);
        return;
    }
    // The screen is judged only after its settle time, a wait that ends by itself.
    if (m_sinceWait.elapsed() < (stage.settleMs >= 0 ? stage.settleMs : m_settleMs))
        return;
    // Once m_prepared is set, later ticks skip ready. After beforeShot they go straight to the
    // shot once the window rests and the settle time passes again. A settleMs of -1 falls back to
    // m_settleMs, and 0 lets the first resting tick judge.
    if (!m_prepared) {
        const bool ready = stage.ready();
        if (!ready && !overdue)
            return;
        if (!ready)
            Q_EMIT failed(QStringLiteral("%1: its screen was not ready after %2 s").arg(name).arg(stage.atMostMs / 1000));
        // A screen that is not ready in time is still shot as it stands, and the failure is only
        // reported.
        m_prepared = true;
        if (stage.beforeShot) {
            m_sinceWait.start();
            if (!stage.beforeShot())
                missed(name);
            return;
        }
    }
    if (!stage.picture.isEmpty())
        m_shoot(stage.picture);
    if (stage.afterShot && !stage.afterShot())
        Q_EMIT failed(QStringLiteral("%1: a control it taps after its picture is not there").arg(name));
    nextStage();
}

void TourRun::begin(const TourStage &stage, const QString &name)
{
    // This runs only on a window at rest, so a dialog left by the previous stage is reported as a
    // note, not as a failure.
    if (m_stage > 0 && !TourUi::openDialogs().isEmpty())
        Q_EMIT noted(QStringLiteral("the stage of %1 left a window open").arg(stageName(m_stage - 1)));
    m_started = true;
    m_sinceWait.start();
    if (!stage.start())
        missed(name);
}

void TourRun::missed(const QString &name)
{
    // A picture now would show the screen before it.
    Q_EMIT failed(QStringLiteral("%1: a screen it opens or a control it taps is not there").arg(name));
    nextStage();
}

void TourRun::stillMoving(const QString &name)
{
    const TourStage &stage = m_stages.at(m_stage);
    Q_EMIT failed(QStringLiteral("%1: the window did not come to rest within %2 s%3; the tour stops here")
                    .arg(name, QString::number(stage.atMostMs / 1000), m_started ? QString() : QStringLiteral(" to start it")));
    // A stage that never began has no screen of its own yet, so it gets no picture.
    if (m_started && !stage.picture.isEmpty())
        m_shoot(stage.picture);
    m_poll.stop();
    Q_EMIT finished();
}

void TourRun::nextStage()
{
    ++m_stage;
    m_started = false;
    m_prepared = false;
    m_sinceWait.start();
}

QString TourRun::stageName(int index) const
{
    // A step without a picture is named after the picture it leads to.
    for (int next = index; next < m_stages.size(); ++next) {
        // With stages whose pictures are "" then "a.png", index 0 is named "the way to a.png".
        if (!m_stages.at(next).picture.isEmpty())
            return next == index ? m_stages.at(next).picture : QStringLiteral("the way to %1").arg(m_stages.at(next).picture);
    }
    return QStringLiteral("the last step");
}
