#pragma once

class QPushButton;
class Screen;

// What the screens of one device share: the navigation bar's button that opens the device picker, and a
// swipe to the right that goes back while the screen is on top.
namespace DeviceScreenBar {

// Set as the screen's right bar button; the screen connects its clicked() to its picker.
QPushButton *addPickerButton(Screen *screen);
void popOnRightSwipe(Screen *screen);

} // namespace DeviceScreenBar
