#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

class AppDelegate;

// A run aid, off unless asked for (--demo-login, --screenshots): fills the login form and taps login,
// and saves pictures of the window once the login screen and then each tab of the main interface show.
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

    static constexpr int kGiveUpMs = 60000;

    DemoRun(AppDelegate &delegate, const Options &options, QObject *parent = nullptr);

    void start();
    QStringList savedPictures() const { return m_saved; }

private:
    enum class Step { LoginScreen, Login, MainInterface, Tabs, Done };

    void poll();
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
    QStringList m_saved;
};
