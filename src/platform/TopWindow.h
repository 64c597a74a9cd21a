#pragma once

class QWidget;

// "The window" of alerts and notices that are not given a view of their own.
namespace TopWindow {

// The application's active top-level window, else the first visible top-level widget; null when none.
QWidget *current();

} // namespace TopWindow
