#pragma once

#include "TourRun.h"
#include "TourScreens.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

class AppDelegate;

// The demo tour: logs in to the demo account and saves pictures of the window once the login screen and
// then each tab of the main interface show; then it visits the tracking screens, the places, the speed-camera
// screens, the message screens, the device menu and its popups, the report screens and the web pages, each
// stage a picture. It finds the screens and their controls by the objectNames they carry and taps them as a
// finger would.
//
// A stage that is not ready in time is shot as it stands; one that finds no screen to open or no control to
// tap goes without its picture; a window still moving at a stage's limit ends the tour (TourRun). With check set
// each counts as failed, as does a blank picture, and the tour ends with status 1 naming them.
class DemoTour : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSettleMs = 2500;

    struct Options
    {
        QString screenshotDir;
        bool quitWhenDone = false;
        bool check = false;
        int settleMs = kSettleMs;   // time for a screen's first answers before its picture
    };

    // The login screen's limit, counted from the start; the stages after it have their own.
    static constexpr int kGiveUpMs = 150000;

    DemoTour(AppDelegate &delegate, const Options &options, QObject *parent = nullptr);

    void start();
    QStringList failures() const { return m_failures; }

private:
    enum class Step { LoginScreen, Login };

    void poll();
    bool windowAtRest() const;
    void shoot(const QString &name);
    void fail(const QString &what);
    void report();
    void finish(int exitCode);

    TourScreens m_screens;
    Options m_options;
    QTimer m_poll;
    QElapsedTimer m_sinceStart;
    Step m_step = Step::LoginScreen;
    TourRun m_run;
    QStringList m_failures;
};
