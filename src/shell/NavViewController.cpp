#include "NavViewController.h"

#include "ShellLogging.h"

NavViewController::NavViewController(Screen *rootViewController, QWidget *parent)
    : NavigationController(rootViewController, parent)
{
}

void NavViewController::pushViewController(Screen *screen, bool animated)
{
    // The base gives the back button after the screen's viewDidLoad, so one made there is kept.
    NavigationController::pushViewController(screen, animated);
    qCDebug(lcShell) << "pushed" << screen << "stack" << viewControllers().size();
}

bool NavViewController::shouldAutorotateToInterfaceOrientation(Qt::ScreenOrientation orientation)
{
    return orientation == Qt::PortraitOrientation;
}
