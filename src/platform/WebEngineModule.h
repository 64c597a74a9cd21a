#pragma once

#include "WebViewBackend.h"

#include <QString>

class QWidget;

// The web engine, a module of its own (libvgwebengine.so beside the program). Its libraries are large and
// take long to load, and the login screen needs none of it: it is loaded on the first web view, or ahead
// of that by preload() once the first screen is up.
namespace WebEngineModule {

// Where the module is looked for: beside the program, or where VG_WEBENGINE_MODULE says.
QString path();

// Loads the module once, after setting up the OpenGL context the engine shares with the widgets (none
// before: on X11 that takes longer than showing the first window) and, as root, the engine's flags without
// its sandbox (WebEngineSandbox); true when it is usable. Later calls answer at once.
bool load();
bool isLoaded();

// A new engine view as a child of parent; none when the module cannot be loaded.
WebViewBackend *createView(QWidget *parent);

} // namespace WebEngineModule
