#pragma once

#include "NavigationController.h"

// The app's one navigation controller: its root is the main interface's tab bar controller, and every
// other screen is pushed onto it. A screen pushed as the second or a later one without a left button of
// its own gets the 44 x 40 back button ("detail_back_pressed"), whose tap pops it, animated.
class NavViewController : public NavigationController
{
    Q_OBJECT
public:
    explicit NavViewController(Screen *rootViewController, QWidget *parent = nullptr);

    void pushViewController(Screen *screen, bool animated) override;

    // Upright portrait only.
    static bool shouldAutorotateToInterfaceOrientation(Qt::ScreenOrientation orientation);
};
