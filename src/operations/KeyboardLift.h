#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QLineEdit;
class QWidget;

// Moves a popup out of the way of the on-screen keyboard while one of its fields is edited, and back when
// editing ends. Only while an on-screen keyboard shows: on a desktop the popup stays where it is. Return
// ends editing.
class KeyboardLift : public QObject
{
    Q_OBJECT
public:
    static constexpr int kKeyboardHeight = 216;
    static constexpr int kFieldMargin = 32;
    static constexpr int kResidualOffset = 100;

    // Where a lifted popup goes: by the lift from the saved frame, less a residual 100 points (the command
    // popups), or to y = minus the lift whatever the saved frame (the phone-number popup).
    enum class Target { FromSavedFrame, AboveTop };

    // Watches field of popup; the lift belongs to the field.
    KeyboardLift(QLineEdit *field, QWidget *popup, Target target = Target::FromSavedFrame);

    // How far a field whose top edge is fieldTop (in its parent) lifts a popup of popupHeight; under 1
    // moves nothing.
    static int lift(int fieldTop, int popupHeight);
    // The frame of a popup saved as saved, lifted by by (1 or more).
    static QRect liftedFrame(Target target, const QRect &saved, int by);

    Target target() const { return m_target; }

    // The frame saved when editing began.
    QRect oldFrame() const { return m_oldFrame; }

    // Editing began and ended (focus in and out call them).
    void beginEditing();
    void endEditing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QPointer<QWidget> m_popup;
    Target m_target;
    QRect m_oldFrame;
    bool m_lifted = false;
};
