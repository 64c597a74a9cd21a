#pragma once

#include "DeviceListRecords.h"
#include "NavViewController.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class AppDelegate;
class MainMenuVC;

// A run aid, off unless asked for (--demo-login, --screenshots): fills the login form and taps login,
// and saves pictures of the window once the login screen and then each tab of the main interface show;
// then it visits the tracking screens (live, tracking line, replay panel and replay, geofence screen), the
// places (nearby search, route form and route, the route to the device), the speed-camera screens, the message
// screens (a conversation, an alarm's detail), the device menu and its popups, the report screens, and the
// web pages (the service's report page, a product manual).
class DemoRun : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString loginName;
        QString password;
        QString screenshotDir;   // empty: no pictures
        bool quitWhenDone = false;
    };

    static constexpr int kGiveUpMs = 150000;

    DemoRun(AppDelegate &delegate, const Options &options, QObject *parent = nullptr);

    void start();
    QStringList savedPictures() const { return m_saved; }

private:
    enum class Step { LoginScreen, Login, MainInterface, Tabs, Tracking, Done };

    // One picture of the tracking tour: what to do first, and when the screen is ready for it.
    struct Stage
    {
        QString picture;
        std::function<void()> start;
        std::function<bool()> ready;
        int atMostMs;   // shot anyway after this long
        std::function<void()> beforeShot = {};   // once ready; the picture follows when the window settled again
        std::function<void()> afterShot = {};    // closes what the stage opened over the window (alerts)
    };

    // The navigation controller over the main interface, the screen on its top as S, and a screen pushed
    // over its root (one of the table of screens, or one made here).
    NavViewController *navigation() const;
    template <typename S>
    S *topScreen() const
    {
        NavViewController *nav = navigation();
        return nav ? qobject_cast<S *>(nav->topViewController()) : nullptr;
    }
    void pushScreen(Screen *screen) const;
    void pushScreen(const QString &name, const QVariantMap &args) const;
    // The screen name opens for the demo account's first device of typeId (ScreenArg::kDeviceInfo added to args).
    void pushDeviceScreen(int typeId, const QString &name, QVariantMap args) const;
    // Makes the demo device of typeId current and taps the home screen's entry.
    void openHomeEntryWithCurrent(int typeId, const QString &entry) const;

    // Back to the root and onto the home tab; its home screen.
    MainMenuVC *homeScreen() const;
    void poll();
    QList<Stage> trackingStages();
    QList<Stage> reportStages();
    // The device menu of three families, the information screens and the command popups.
    QList<Stage> operationStages();
    // The number, alarm and interval popups and the security settings screen.
    QList<Stage> popupStages(const std::function<void(int)> &openMenu, const std::function<bool()> &loaded,
                             const std::function<void(int, int)> &tap, const std::function<bool()> &popupShown,
                             const std::function<void()> &scrollToOperations);
    QList<Stage> placesStages();
    // A conversation with text, picture and voice bubbles, and an alarm's detail.
    QList<Stage> messageStages();
    // The report page and a product manual, each once its page has loaded.
    QList<Stage> webPageStages();
    void runTrackingStage();
    bool windowSettled() const;
    void shoot(const QString &name);
    void finish(int exitCode);

    AppDelegate &m_delegate;
    Options m_options;
    QTimer m_poll;
    QElapsedTimer m_sinceStep;
    QElapsedTimer m_sinceStart;
    Step m_step = Step::LoginScreen;
    int m_tab = 0;
    QList<Stage> m_stages;
    QList<MobileDeviceAndLocation> m_menuDevices;   // the demo account's devices, for the menus
    int m_stage = -1;
    bool m_stageStarted = false;
    bool m_stagePrepared = false;
    QStringList m_saved;
};
