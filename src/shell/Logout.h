#pragma once

class Screen;

// Logout from the home screen.
namespace Logout {

// In this order: the session ends, so answers still due to it change nothing; the blank push token goes
// out while the session cookie is still sent; the stored cookie becomes the empty text, automatic login is
// switched off and the relogin password ("kPassword") is removed; the client's "Cookie" header becomes
// empty; the current device is forgotten (in the session and in the local store); then mainInterface (the
// application's navigation controller) is dismissed, animated, which uncovers the login screen.
// The login names and the remembered password stay stored for the form.
void run(Screen *mainInterface);

} // namespace Logout
