#pragma once

#include "NavigationController.h"
#include "RootWindow.h"
#include "Screen.h"

#include <QPointer>

namespace PlacesTest {

// A screen as the root of the app's navigation controller in a shown window.
template<typename S>
class ScreenHost
{
public:
    explicit ScreenHost(S *screen = new S)
        : screen(screen)
        , nav(new NavigationController(screen))
    {
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }

    RootWindow window;
    QPointer<S> screen;
    QPointer<NavigationController> nav;
};

} // namespace PlacesTest
