#pragma once

#include <QObject>

#include <optional>

// The phone's on-screen keyboard as the screens see it: the input method's panel (a desktop has none).
// Tests put a keyboard of their own in its place.
class OnScreenKeyboard : public QObject
{
    Q_OBJECT
public:
    static OnScreenKeyboard &shared();

    bool isVisible() const;
    // The height of the keyboard's final frame, in points; 0 while none shows.
    int height() const;

    // Tests: a keyboard shown with height points (none: hidden) in place of the input method's.
    void setStandIn(std::optional<int> shownHeight);
    // Back to the input method's keyboard.
    void clearStandIn();

Q_SIGNALS:
    void visibleChanged();

private:
    OnScreenKeyboard();

    bool m_standingIn = false;
    std::optional<int> m_standIn;
};
