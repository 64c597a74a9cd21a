#pragma once

#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class Popover;
class QLabel;
class QPushButton;
struct Notification;

// The replay time panel: the device's name, the start and end of its replay window with a change button
// each, and the start button (btnConfirm, whose action the tracking screen adds). A change button opens
// the time picker in the shared modal popup; a chosen time shows at once and is saved as the window of
// the current device. It hears "kChangedStartTimeOrEndTime" only while its popover is open, and posts
// "DismissAllPopover" once when the popover has gone.
class DatePickerView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kDismissAllPopover = QStringLiteral("DismissAllPopover");
    static constexpr int kStartTag = 1;
    static constexpr int kEndTag = 2;
    static constexpr QSize kSize{230, 120};

    // Shows the current device's window as stored, or its default at now.
    DatePickerView(const QRect &frame, const QString &deviceName, const QDateTime &now = QDateTime::currentDateTime(),
                   QWidget *parent = nullptr);
    ~DatePickerView() override;

    QLabel *titleLabel() const { return m_title; }
    QLabel *lblStartTime() const { return m_lblStartTime; }
    QLabel *lblEndTime() const { return m_lblEndTime; }
    QPushButton *btnUpdateStartTime() const { return m_btnUpdateStartTime; }
    QPushButton *btnUpdateEndTime() const { return m_btnUpdateEndTime; }
    QPushButton *btnConfirm() const { return m_btnConfirm; }
    bool isObservingTimes() const { return bool(m_timeObserver); }

    // The panel becomes the popover's delegate: told when it has gone.
    void watch(Popover *popover);
    // What the labels show of a window's end ("yyyy-MM-dd HH:mm"); a stored text that is no date as it is.
    static QString shownTime(const QString &storedText);

public Q_SLOTS:
    // Opens the time picker for the start (tag 1) or the end (any other tag).
    void didSelectTime(int tag);
    void noticeChangedTime(const Notification &notification);
    void popoverDidDismiss();
    void dismiss() {}

private:
    QLabel *m_title;
    QLabel *m_lblStartTime;
    QLabel *m_lblEndTime;
    QPushButton *m_btnUpdateStartTime;
    QPushButton *m_btnUpdateEndTime;
    QPushButton *m_btnConfirm;
    QMetaObject::Connection m_timeObserver;
    bool m_dismissed = false;
};
