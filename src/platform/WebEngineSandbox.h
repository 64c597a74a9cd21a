#pragma once

#include <QByteArray>

#include <sys/types.h>

// The web engine will not start its sandbox as root: its browser process then exits (status 1) the first
// time a page opens, and the whole app with it. As root the engine therefore runs without its sandbox; for
// any other user nothing changes.
namespace WebEngineSandbox {

// The engine's flags (QTWEBENGINE_CHROMIUM_FLAGS) for a process of the effective user userId, given the
// ones already set: as root --no-sandbox joins them, once; for another user they stay as given.
QByteArray flags(uid_t userId, const QByteArray &given);

// Sets flags() in the environment, and warns when that turns the sandbox off. The engine reads the variable
// when its first profile is made: call it on the main thread before that.
void apply(uid_t userId);

} // namespace WebEngineSandbox
