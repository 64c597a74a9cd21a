/*
 * Builds two pieces shared by device screens: a flat, icon-only button set as the screen's right
 * bar button, and a right-swipe recognizer that pops the screen.
 */
#include "DeviceScreenBar.h"

#include "Images.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "SwipeRecognizer.h"

#include <QPushButton>

namespace DeviceScreenBar {

QPushButton *addPickerButton(Screen *screen)
{
    // Parented to the screen, so it is deleted with it; NoFocus keeps a click from taking keyboard
    // focus from the screen's content.
    auto *button = new QPushButton(screen);
    button->setObjectName(QStringLiteral("selectOtherDevice"));
    button->setFixedSize(44, 40);
    button->setIcon(Images::image(QStringLiteral("device_bar.png"), QSize(28, 28)));
    button->setIconSize(QSize(28, 28));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    screen->navigationItem()->setRightBarButtonItem(button);
    return button;
}

void popOnRightSwipe(Screen *screen)
{
    auto *swipe = new SwipeRecognizer(screen);
    // The screen is the receiver, so the connection ends when the screen is destroyed.
    QObject::connect(swipe, &SwipeRecognizer::swiped, screen, [screen](SwipeRecognizer::Direction direction) {
        NavigationController *navigation = screen->navigationController();
        // navigation is null for a screen that was never pushed; the top check keeps a swipe on a
        // covered screen from popping the one above it.
        if (direction == SwipeRecognizer::Right && navigation && navigation->topViewController() == screen)
            navigation->popViewControllerAnimated(true);
    });
}

} // namespace DeviceScreenBar
