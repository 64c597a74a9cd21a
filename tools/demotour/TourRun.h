#pragma once

#include "TourStage.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

// The tour's stages in turn, each begun on a window at rest as a user would act, and shot once its screen is
// ready and the window rests again after the settle time.
//
// Each wait of a stage (for the window to rest before it starts, for its screen, for the window to rest again
// after beforeShot) ends at the stage's limit, counted from the wait's start whether or not the window ever came
// to rest. A screen not ready by then is shot as it stands and the stage fails; a window still moving ends the
// run there (a stage begun is shot as it stands), since every later stage would wait for it in turn. A stage
// that finds no screen to open or no control to tap fails at once, without its picture.
class TourRun : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;

    // windowAtRest: no slide under way and the top screen in place; shoot: the window's picture of that name.
    TourRun(QList<TourStage> stages, int settleMs, std::function<bool()> windowAtRest,
            std::function<void(const QString &)> shoot);

    void start();

Q_SIGNALS:
    // Each names its stage by its picture.
    void failed(const QString &what);
    void noted(const QString &what);
    void finished();

private:
    void poll();
    void begin(const TourStage &stage, const QString &name);
    void missed(const QString &name);
    void stillMoving(const QString &name);
    void nextStage();
    QString stageName(int index) const;

    QList<TourStage> m_stages;
    int m_settleMs;
    std::function<bool()> m_windowAtRest;
    std::function<void(const QString &)> m_shoot;
    QTimer m_poll;
    QElapsedTimer m_sinceWait;
    int m_stage = 0;
    bool m_started = false;
    bool m_prepared = false;
};
