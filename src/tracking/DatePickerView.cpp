/*
 * Builds the fixed-layout replay time panel and keeps its two time labels in step with the stored
 * replay window of the current device. At construction the labels read the window stored under the
 * Singleton's last serial number. A change button opens a TimePickerView in the shared modal
 * popup. The picker's answer comes back as a kChangedStartTimeOrEndTime notification, which
 * noticeChangedTime shows and saves. The observer is registered in the constructor and removed
 * either when the watched popover is dismissed or in the destructor; the dismissal also posts
 * kDismissAllPopover, only once.
 */
#include "DatePickerView.h"

#include "Images.h"
#include "LocalDates.h"
#include "ModalPopup.h"
#include "NotificationCenter.h"
#include "Popover.h"
#include "Singleton.h"
#include "Texts.h"
#include "TimePickerView.h"
#include "TrackingLogging.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// Used with the C locale in formatted(), so digits and separators never follow the user's locale.
const QString kShownPattern = QStringLiteral("yyyy-MM-dd HH:mm");

// Plain text, so a device name containing markup shows exactly as typed.
QLabel *label(const QRect &frame, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(frame);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

QPushButton *changeButton(const QRect &frame, int tag, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(frame);
    // The click handlers below pass the same tag directly to didSelectTime.
    button->setProperty("tag", tag);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(Images::icon(QStringLiteral("re_select")));
    button->setIconSize(frame.size());
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

QString formatted(const QDateTime &date)
{
    // Converted to local time first, so a date held in UTC shows as the user's wall-clock time.
    return QLocale::c().toString(date.toLocalTime(), kShownPattern);
}

} // namespace

DatePickerView::DatePickerView(const QRect &frame, const QString &deviceName, const QDateTime &now, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("datePickerView"));
    setGeometry(frame);
    setFixedSize(frame.size());

    m_title = label(QRect(10, 0, 210, 26), 16, this);
    m_title->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    // The device name fills the format's placeholder; the tooltip repeats the whole text in case
    // the 210-pixel label cuts it.
    m_title->setText(Texts::text(QStringLiteral("device_format")).arg(deviceName));
    m_title->setToolTip(m_title->text());

    const QString captionStyle = QStringLiteral("color: gray; background: transparent;");
    QLabel *startCaption = label(QRect(10, 33, 58, 22), 12, this);
    startCaption->setStyleSheet(captionStyle);
    startCaption->setText(Texts::text(QStringLiteral("start_time")));
    QLabel *endCaption = label(QRect(10, 60, 58, 22), 12, this);
    endCaption->setStyleSheet(captionStyle);
    endCaption->setText(Texts::text(QStringLiteral("end_time")));

    const QString timeStyle = QStringLiteral("color: rgb(20, 74, 158); background: rgb(236, 243, 251);"
                                             " border: 1px solid rgb(185, 204, 228); border-radius: 3px;");
    m_lblStartTime = label(QRect(68, 33, 111, 22), 12, this);
    m_lblEndTime = label(QRect(68, 60, 111, 22), 12, this);
    for (QLabel *time : {m_lblStartTime, m_lblEndTime}) {
        time->setObjectName(time == m_lblStartTime ? QStringLiteral("lblStartTime") : QStringLiteral("lblEndTime"));
        time->setAlignment(Qt::AlignCenter);
        time->setStyleSheet(timeStyle);
    }
    // Both labels read the window stored under the last chosen serial number, not under
    // deviceName.
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    m_lblStartTime->setText(shownTime(Tool::readStartTime4Device(serialNumber, now)));
    m_lblEndTime->setText(shownTime(Tool::readEndTime4Device(serialNumber, now)));

    m_btnUpdateStartTime = changeButton(QRect(185, 33, 34, 24), kStartTag, this);
    m_btnUpdateEndTime = changeButton(QRect(185, 60, 34, 24), kEndTag, this);
    connect(m_btnUpdateStartTime, &QPushButton::clicked, this, [this] { didSelectTime(kStartTag); });
    connect(m_btnUpdateEndTime, &QPushButton::clicked, this, [this] { didSelectTime(kEndTag); });

    // Inside the panel's height, so the button is never cut.
    m_btnConfirm = new QPushButton(Texts::text(QStringLiteral("start_playback")), this);
    m_btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    // With the 230 by 120 panel size, the button spans y 86 to 120 across the full width.
    m_btnConfirm->setGeometry(0, frame.height() - 34, frame.width(), 34);
    m_btnConfirm->setFocusPolicy(Qt::NoFocus);
    m_btnConfirm->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-size: 15px; border: none; border-bottom-left-radius: 6px;"
        " border-bottom-right-radius: 6px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #5aaef0, stop:1 #2c7fd6); } QPushButton:pressed { background: #2567b0; }"));

    // Stays registered until a popover dismissal or the destructor removes it.
    m_timeObserver = NotificationCenter::defaultCenter().addObserver(
        TimePickerView::kChangedStartTimeOrEndTime, this,
        [this](const Notification &notification) { noticeChangedTime(notification); });
}

DatePickerView::~DatePickerView()
{
    // Also runs after popoverDidDismiss, when the handle has already been cleared.
    NotificationCenter::defaultCenter().removeObserver(m_timeObserver);
}

QString DatePickerView::shownTime(const QString &storedText)
{
    const std::optional<QDateTime> date = Tool::dateFromString(storedText);
    // A stored text that parses as a date is re-shown as "yyyy-MM-dd HH:mm"; any other text is
    // shown unchanged.
    return date ? formatted(*date) : storedText;
}

void DatePickerView::watch(Popover *popover)
{
    connect(popover, &Popover::didDismiss, this, &DatePickerView::popoverDidDismiss);
}

void DatePickerView::didSelectTime(int tag)
{
    // The start flag is true only for kStartTag. The picker gets no parent here and is handed to
    // the shared popup over this panel's window.
    auto *picker = new TimePickerView(QRect(0, 0, 300, 260), tag == kStartTag);
    picker->setAutoFillBackground(true);
    QPalette palette = picker->palette();
    palette.setColor(QPalette::Window, Qt::white);
    picker->setPalette(palette);
    ModalPopup::shared()->showWithContentView(picker, true, window());
}

void DatePickerView::noticeChangedTime(const Notification &notification)
{
    const QDateTime date = notification.userInfo.value(TimePickerView::kNewDateKey).toDateTime();
    // A notification without a valid date changes neither the labels nor the store.
    if (!date.isValid())
        return;
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    // A missing or false start flag is taken as the end.
    if (notification.userInfo.value(TimePickerView::kIsStartKey).toBool()) {
        m_lblStartTime->setText(formatted(date));
        // Saved under the current serial number at once, without waiting for the start button.
        Tool::saveStartTime(date, serialNumber);
        qCDebug(lcTracking) << "savestarttime=" << date;
    } else {
        m_lblEndTime->setText(formatted(date));
        Tool::saveEndTime(date, serialNumber);
        qCDebug(lcTracking) << "saveendtime=" << date;
    }
}

void DatePickerView::popoverDidDismiss()
{
    // didDismiss may arrive more than once; this guard keeps the broadcast to a single post.
    if (m_dismissed)
        return;
    m_dismissed = true;
    NotificationCenter::defaultCenter().removeObserver(m_timeObserver);
    // Cleared so isObservingTimes() reports false.
    m_timeObserver = {};
    NotificationCenter::defaultCenter().post(kDismissAllPopover);
}
