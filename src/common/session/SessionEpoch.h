#pragma once

#include <QtGlobal>

// Numbers the login sessions of the process. A request made for the session reads the number when it goes
// out and compares it when its answer arrives: once the user logged out, the answer belongs to nobody and
// must change nothing (no cookie, no notification, no stored data). Main thread only.
namespace SessionEpoch {

quint64 current();
// Logout calls this first, before anything of the session is taken apart.
void end();

} // namespace SessionEpoch
