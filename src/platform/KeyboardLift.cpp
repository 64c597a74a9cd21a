/*
 * Lifts a popup out of the on-screen keyboard's way while its field is edited. Focus events,
 * through the event filter, and keyboard visibility changes both call beginEditing() and
 * endEditing(). beginEditing() saves the popup's resting frame and moves the popup by an amount
 * taken from lift() or the keyboard height. endEditing() moves it back. m_lifted keeps the two
 * paired, so a second begin cannot overwrite the saved frame.
 */
#include "KeyboardLift.h"

#include "OnScreenKeyboard.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

KeyboardLift::KeyboardLift(QLineEdit *field, QWidget *popup, Target target)
    : QObject(field)
    , m_field(field)
    , m_popup(popup)
    , m_target(target)
    , m_slide(popup, "pos")
{
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, [this] {
        if (m_returnEndsEditing)
            m_field->clearFocus();
    });
    connect(&OnScreenKeyboard::shared(), &OnScreenKeyboard::visibleChanged, this,
            &KeyboardLift::keyboardVisibilityChanged);
}

int KeyboardLift::lift(int fieldTop, int popupHeight)
{
    // Example: field top 300 in a popup 400 high gives 300 + 32 - (400 - 216) = 148.
    return fieldTop + kFieldMargin - (popupHeight - kKeyboardHeight);
}

QRect KeyboardLift::liftedFrame(Target target, const QRect &saved, int by)
{
    switch (target) {
    case Target::AboveTop:
        return QRect(QPoint(saved.x(), -by), saved.size());
    case Target::ByKeyboardHeight:
        return saved.translated(0, -by);
    case Target::FromSavedFrame:
        break;
    }
    // FromSavedFrame example: saved y 50 lifted by 148 gives y = 50 - 148 + 100 = 2.
    return QRect(QPoint(saved.x(), saved.y() - by + kResidualOffset), saved.size());
}

void KeyboardLift::beginEditing()
{
    if (!m_popup || m_lifted)
        return;
    // Saved before the keyboard check, so oldFrame() reflects this focus even when nothing moves.
    m_oldFrame = restingFrame();
    const OnScreenKeyboard &keyboard = OnScreenKeyboard::shared();
    if (!keyboard.isVisible())
        return;
    const int by = m_target == Target::ByKeyboardHeight ? keyboard.height()
                                                         : lift(m_field->geometry().top(), m_popup->height());
    // A lift of zero or less leaves the popup in place with m_lifted false, so a later keyboard
    // show can try again.
    if (by < 1)
        return;
    moveTo(liftedFrame(m_target, m_oldFrame, by));
    m_lifted = true;
}

void KeyboardLift::endEditing()
{
    if (m_popup && m_lifted)
        moveTo(m_oldFrame);
    // Cleared even without a popup, so the next edit starts fresh.
    m_lifted = false;
}

// Where the popup comes to rest: a slide still running ends elsewhere than the frame it passes now.
QRect KeyboardLift::restingFrame() const
{
    if (m_slide.state() == QAbstractAnimation::Stopped)
        return m_popup->geometry();
    return QRect(m_slide.endValue().toPoint(), m_popup->size());
}

// The keyboard may come up after the field took focus, and go while it keeps it.
void KeyboardLift::keyboardVisibilityChanged()
{
    // Without focus nothing is being edited, so the keyboard change is ignored.
    if (!m_field->hasFocus())
        return;
    if (OnScreenKeyboard::shared().isVisible())
        beginEditing();
    else
        endEditing();
}

void KeyboardLift::moveTo(const QRect &frame)
{
    // Stops any slide still running so it cannot keep moving the popup after this call.
    m_slide.stop();
    // The slide animates only pos, so a frame of another size is set at once.
    if (m_slideMs <= 0 || frame.size() != m_popup->size()) {
        m_popup->setGeometry(frame);
        return;
    }
    m_slide.setStartValue(m_popup->pos());
    m_slide.setEndValue(frame.topLeft());
    m_slide.start();
}

bool KeyboardLift::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn)
            beginEditing();
        else if (event->type() == QEvent::FocusOut)
            endEditing();
    }
    // Focus events still reach the field.
    return QObject::eventFilter(watched, event);
}
