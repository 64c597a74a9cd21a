/*
 * An event filter on one line edit. Focus in saves the popup's frame and, if the on-screen
 * keyboard shows and the lift is at least 1, moves the popup up; focus out restores the saved
 * frame. The filter is the field's child, so it goes with the field, and it holds the popup
 * through a QPointer.
 */
#include "KeyboardLift.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QWidget>

KeyboardLift::KeyboardLift(QLineEdit *field, QWidget *popup, Target target)
    : QObject(field)
    , m_field(field)
    , m_popup(popup)
    , m_target(target)
{
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
}

int KeyboardLift::lift(int fieldTop, int popupHeight)
{
    // Example: fieldTop 300 and popupHeight 480 give 300 + 32 - (480 - 216) = 68.
    return fieldTop + kFieldMargin - (popupHeight - kKeyboardHeight);
}

QRect KeyboardLift::liftedFrame(Target target, const QRect &saved, int by)
{
    // With a saved y of 50 and a lift of 68, FromSavedFrame gives 50 - 68 + 100 = 82, and AboveTop
    // gives -68.
    const int y = target == Target::AboveTop ? -by : saved.y() - by + kResidualOffset;
    return QRect(QPoint(saved.x(), y), saved.size());
}

void KeyboardLift::beginEditing()
{
    if (!m_popup)
        return;
    m_oldFrame = m_popup->geometry();
    if (!QGuiApplication::inputMethod()->isVisible())
        return;
    const int by = lift(m_field->geometry().top(), m_popup->height());
    if (by < 1)
        return;
    m_popup->move(liftedFrame(m_target, m_oldFrame, by).topLeft());
    m_lifted = true;
}

void KeyboardLift::endEditing()
{
    if (m_popup && m_lifted)
        m_popup->setGeometry(m_oldFrame);
    m_lifted = false;
}

bool KeyboardLift::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn)
            beginEditing();
        else if (event->type() == QEvent::FocusOut)
            endEditing();
    }
    return QObject::eventFilter(watched, event);
}
