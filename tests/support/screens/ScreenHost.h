#pragma once

#include "NavigationController.h"
#include "RootWindow.h"
#include "Screen.h"
#include "ScreenProbes.h"

#include <QPointer>

// The app's window with a navigation controller as its root, where a screen under test lives. An alert
// still open when the host goes is closed, so none is left over the next test.
class ScreenHost
{
public:
    // Nothing in the window yet: setRoot() and show(), or open().
    ScreenHost() = default;
    // root at the bottom of the navigation controller in the shown window.
    explicit ScreenHost(Screen *root) { open(root); }
    ~ScreenHost() { ScreenProbes::closeAlerts(); }

    ScreenHost(const ScreenHost &) = delete;
    ScreenHost &operator=(const ScreenHost &) = delete;

    // A new navigation controller over root as the window's root; the window is not shown yet.
    void setRoot(Screen *root)
    {
        nav = new NavigationController(root);
        window.setRootViewController(nav);
    }
    void show() { window.makeKeyAndVisible(); }
    void open(Screen *root)
    {
        setRoot(root);
        show();
    }

    void push(Screen *screen) { nav->pushViewController(screen, false); }
    // Another screen over the top one, and back: the one below disappears and comes back into view.
    void cover() { push(new Screen); }
    void uncover() { nav->popViewControllerAnimated(false); }

    RootWindow window;
    QPointer<NavigationController> nav;
};

// A host opened on a root screen of type S, kept at hand as screen.
template<typename S>
class HostedScreen : public ScreenHost
{
public:
    explicit HostedScreen(S *root = new S)
        : ScreenHost(root)
        , screen(root)
    {
    }

    QPointer<S> screen;
};
