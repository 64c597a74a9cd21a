#pragma once

#include <QDateTime>
#include <QLocale>
#include <QWidget>

#include <optional>

class QDateTimeEdit;
class QLabel;
class QPushButton;

// The panel on which the user picks the start or the end of a replay window: cancel, title and done over
// a date-and-time field that opens on the stored window of the current device. It keeps nothing: done
// posts kChangedStartTimeOrEndTime on the default NotificationCenter and the opener applies it.
// Both buttons close ModalPopup::shared() when it shows this panel; other hosts listen to the signals.
class TimePickerView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kChangedStartTimeOrEndTime = QStringLiteral("kChangedStartTimeOrEndTime");
    static inline const QString kIsStartKey = QStringLiteral("isStart");     // bool
    static inline const QString kNewDateKey = QStringLiteral("newDate");     // QDateTime, local

    TimePickerView(const QRect &frame, bool isStartTime, QWidget *parent = nullptr);

    bool isStartTimeOrEndTime() const { return m_isStartTimeOrEndTime; }
    QDateTimeEdit *datePicker() const { return m_datePicker; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *doneButton() const { return m_done; }

    // The field's locale for a list of preferred languages: only a first entry of exactly "zh-Hans", "en"
    // or "zh-Han" chooses one; none keeps the platform's.
    static std::optional<QLocale> wheelLocale(const QStringList &preferredLanguages);
    // The stored end of the device's window, or that end's default (start six hours before now, end now)
    // when nothing usable is stored.
    static QDateTime initialDate(bool isStart, const QString &serialNumber,
                                 const QDateTime &now = QDateTime::currentDateTime());

public Q_SLOTS:
    void didCancel();
    void didDone();

Q_SIGNALS:
    void cancelled();
    void timeChosen(bool isStart, const QDateTime &newDate);

private:
    void closePopup();

    QDateTimeEdit *m_datePicker;
    QLabel *m_title;
    QPushButton *m_cancel;
    QPushButton *m_done;
    bool m_isStartTimeOrEndTime;
};
