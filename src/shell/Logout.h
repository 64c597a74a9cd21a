#pragma once

class Screen;

// Logout from the home screen.
namespace Logout {

// In this order: the blank push token goes out while the session cookie is still sent; the stored cookie
// becomes the empty text and automatic login is switched off; the client's "Cookie" header becomes empty;
// the current device is forgotten (in the session and in the local store); then mainInterface (the
// application's navigation controller) is dismissed, animated, which uncovers the login screen.
// The login name and the passwords stay stored.
void run(Screen *mainInterface);

} // namespace Logout
