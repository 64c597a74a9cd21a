#pragma once

#include "AppDelegate.h"
#include "WebSocketPushService.h"

struct RuntimeConfig;

// The app's start and end, shared by the app and the demo tour: the application's names, the runtime
// configuration, the screens, push and the delegate's launch, and after the event loop the last secret writes.
class AppLaunch
{
public:
    // Names the application (its config, data and cache folders follow the name). Call before anything
    // reads a folder.
    static void nameApplication();
    // Makes config the configuration of this process; when it is unusable, says on stderr what is wrong
    // and where it is read from (program names the one that says it) and returns false.
    static bool useConfiguration(const RuntimeConfig &config, const char *program);

    // Registers the screens, starts push and launches the delegate, which shows the window with the login
    // screen. The configuration must be in use.
    AppLaunch();

    AppDelegate &delegate() { return m_delegate; }

    // Runs the event loop; once it ends, the last secret changes get a moment to reach a keychain.
    int exec();

private:
    WebSocketPushService m_push;
    AppDelegate m_delegate;
};
