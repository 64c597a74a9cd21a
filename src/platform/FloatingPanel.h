#pragma once

#include "DimmedOverlay.h"

#include <QPointer>

class NavigationController;
class Screen;

// The shared floating panel: shows one screen with a navigation bar of its own over the window. Closing
// is the panel's business (its close button, a tap outside); the screen is deleted with the panel.
class FloatingPanel : public DimmedOverlay
{
    Q_OBJECT
public:
    static constexpr QSize kDefaultSize{280, 400};

    // Takes screen over and shows it over window (by default the application's window); a panel shown
    // before closes at once. A screen that set its own size keeps it, below a bar of 44 points.
    static FloatingPanel *present(Screen *screen, bool animated, QWidget *window = nullptr);
    static FloatingPanel *current();

    NavigationController *navigationController() const { return m_navigation; }
    Screen *screen() const;
    void dismiss(bool animated) { hideAnimated(animated); }

private:
    explicit FloatingPanel(Screen *screen);

    QPointer<NavigationController> m_navigation;
};
