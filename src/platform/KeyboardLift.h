#pragma once

#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>

class QLineEdit;
class QWidget;

// Moves a popup or a whole screen out of the way of the on-screen keyboard while one of its fields is
// edited, and back when editing ends or the keyboard goes. Only while an on-screen keyboard shows
// (OnScreenKeyboard): on a desktop it stays where it is. Return ends editing unless told otherwise.
class KeyboardLift : public QObject
{
    Q_OBJECT
public:
    static constexpr int kKeyboardHeight = 216;
    static constexpr int kFieldMargin = 32;
    static constexpr int kResidualOffset = 100;

    // Where a lifted popup goes: by the lift from the saved frame, less a residual 100 points (the command
    // popups), to y = minus the lift whatever the saved frame (the phone-number popup), or up by the
    // keyboard's own height (a screen whose field sits at its bottom edge).
    enum class Target { FromSavedFrame, AboveTop, ByKeyboardHeight };

    // Watches field of popup; the lift belongs to the field.
    KeyboardLift(QLineEdit *field, QWidget *popup, Target target = Target::FromSavedFrame);

    // How far a field whose top edge is fieldTop (in its parent) lifts a popup of popupHeight; under 1
    // moves nothing.
    static int lift(int fieldTop, int popupHeight);
    // The frame of a popup saved as saved, lifted by by (1 or more).
    static QRect liftedFrame(Target target, const QRect &saved, int by);

    Target target() const { return m_target; }

    // The popup's resting frame saved when editing began (the end of a slide still running).
    QRect oldFrame() const { return m_oldFrame; }

    // Return keeps editing (a chat's field sends and stays) when false.
    void setReturnEndsEditing(bool ends) { m_returnEndsEditing = ends; }
    // The popup slides over ms instead of jumping (0).
    void setSlideDuration(int ms) { m_slide.setDuration(ms); m_slideMs = ms; }

    // Editing began and ended (focus in and out call them).
    void beginEditing();
    void endEditing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keyboardVisibilityChanged();
    void moveTo(const QRect &frame);
    QRect restingFrame() const;

    QLineEdit *m_field;
    QPointer<QWidget> m_popup;
    Target m_target;
    QRect m_oldFrame;
    bool m_lifted = false;
    bool m_returnEndsEditing = true;
    int m_slideMs = 0;
    QPropertyAnimation m_slide;
};
