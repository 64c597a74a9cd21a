#pragma once

#include "AppDelegate.h"
#include "CheckNetwork.h"
#include "FakePushService.h"
#include "FakeReachability.h"
#include "LoginVC.h"
#include "NotificationCenter.h"
#include "RootWindow.h"
#include "Screen.h"

#include <QCoreApplication>

#include <chrono>

// The application as main starts it, with a fake push service and a reachability probe the test sets.
struct LaunchedApp
{
    FakePushService push;
    FakeReachability probe;
    AppDelegate delegate{&push};

    explicit LaunchedApp(Reachability::Kind network = Reachability::WiFi)
        : probe(network)
    {
        CheckNetwork::setReachability(&probe);
        delegate.setNetworkCheckDelay(std::chrono::milliseconds(0));
        delegate.applicationDidFinishLaunchingWithOptions(QCoreApplication::instance(), {});
    }
    ~LaunchedApp() { CheckNetwork::setReachability(nullptr); }

    RootWindow *window() const { return delegate.window(); }
    LoginVC *login() const { return qobject_cast<LoginVC *>(window()->rootViewController()); }

    // A user is logged in while a main interface stands over the login screen.
    Screen *enterMainInterface()
    {
        auto *main = new Screen;
        login()->presentViewController(main, false);
        return main;
    }
    void reactivate()
    {
        window()->hide();
        window()->show();
    }
};

// Counts the notifications of one name while it lives.
struct PostCounter
{
    QObject context;
    int count = 0;

    explicit PostCounter(const QString &name)
    {
        NotificationCenter::defaultCenter().addObserver(name, &context, [this](const Notification &) { ++count; });
    }
};
