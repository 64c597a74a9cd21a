/*
 * Builds the panel for picking one end of a replay window: a translucent bar with cancel, a title
 * and done sits above a date-and-time field that opens on what is stored for the device last used.
 * Done reads the field, posts kChangedStartTimeOrEndTime with the end and the date on the default
 * NotificationCenter, then emits timeChosen. Cancel only emits cancelled. Either button then hides
 * the shared ModalPopup when that popup is showing this panel. The panel keeps only the
 * start-or-end flag and its child widgets.
 */
#include "TimePickerView.h"

#include "ControlsLogging.h"
#include "LocalDates.h"
#include "ModalPopup.h"
#include "NotificationCenter.h"
#include "PreferredLanguages.h"
#include "Singleton.h"
#include "Texts.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The bar and the field are laid out in fixed pixels inside a panel 300 wide; kWheelHeight is the
// band under the bar in which the field is centred.
constexpr int kBarWidth = 300;
constexpr int kBarHeight = 44;
constexpr int kWheelHeight = 166;
// Six hours in seconds (21600), how far before now the start defaults to.
constexpr qint64 kDefaultWindowSeconds = 6 * 60 * 60;

// A flat button with white text; setAutoDefault(false) keeps it from becoming the default button
// that Enter would press.
QPushButton *barButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; padding: 4px 8px; }"));
    return button;
}

} // namespace

TimePickerView::TimePickerView(const QRect &frame, bool isStartTime, QWidget *parent)
    : QWidget(parent)
    , m_datePicker(nullptr)
    , m_title(nullptr)
    , m_cancel(nullptr)
    , m_done(nullptr)
    , m_isStartTimeOrEndTime(isStartTime)
{
    setGeometry(frame);
    setMinimumSize(frame.size());

    // The bar: black and translucent, cancel, the title and done.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("timePickerBar"));
    bar->setGeometry(0, 0, kBarWidth, kBarHeight);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#timePickerBar { background: rgba(0, 0, 0, 200); }"));
    m_cancel = barButton(Texts::text(QStringLiteral("cancel")), bar);
    m_done = barButton(Texts::text(QStringLiteral("done")), bar);
    m_title = new QLabel(bar);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_title->setText(Texts::text(isStartTime ? QStringLiteral("select_start_time") : QStringLiteral("select_end_time")));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 0, 4, 0);
    barLayout->addWidget(m_cancel);
    barLayout->addStretch();
    barLayout->addWidget(m_title);
    barLayout->addStretch();
    barLayout->addWidget(m_done);
    connect(m_cancel, &QPushButton::clicked, this, &TimePickerView::didCancel);
    connect(m_done, &QPushButton::clicked, this, &TimePickerView::didDone);

    m_datePicker = new QDateTimeEdit(this);
    // With the constants above the field sits at y = 44 + (166 - 44) / 2 = 105 and is 44 high, so
    // it is centred in the band under the bar.
    m_datePicker->setGeometry(0, kBarHeight + (kWheelHeight - 44) / 2, kBarWidth, 44);
    m_datePicker->setAlignment(Qt::AlignCenter);
    m_datePicker->setTimeSpec(Qt::LocalTime);
    QFont font = m_datePicker->font();
    font.setPixelSize(20);
    m_datePicker->setFont(font);
    // Only a language that wheelLocale accepts changes the locale; any other first preference
    // leaves the field with the locale it inherited.
    if (const auto locale = wheelLocale(PreferredLanguages::appleLanguages()))
        m_datePicker->setLocale(*locale);
    // Month names in the field's language; the seconds stay, so done without a change gives the
    // starting value back unchanged.
    m_datePicker->setDisplayFormat(QStringLiteral("yyyy MMM dd  HH:mm:ss"));
    // Opens on the stored value for the last serial number the Singleton holds, with the current
    // time as now.
    m_datePicker->setDateTime(initialDate(isStartTime, Singleton::shared().lastSerialnumber()));
}

std::optional<QLocale> TimePickerView::wheelLocale(const QStringList &preferredLanguages)
{
    // value(0) gives an empty string for an empty list, so an empty list matches no name and
    // yields no locale.
    const QString first = preferredLanguages.value(0);
    for (const char *name : {"zh-Hans", "en", "zh-Han"}) {
        if (first == QLatin1String(name))
            return QLocale(first);
    }
    return std::nullopt;
}

QDateTime TimePickerView::initialDate(bool isStart, const QString &serialNumber, const QDateTime &now)
{
    // Tool reads the stored text for this device's start or end and is also given now.
    const QString stored = isStart ? Tool::readStartTime4Device(serialNumber, now)
                                   : Tool::readEndTime4Device(serialNumber, now);
    // A stored text that is no date falls back to that end's default instead of an empty field.
    if (const auto date = Tool::dateFromString(stored))
        return *date;
    // Example: with now at 12:00 and nothing usable stored, the start opens at 06:00 and the end
    // at 12:00.
    return isStart ? now.addSecs(-kDefaultWindowSeconds) : now;
}

void TimePickerView::didCancel()
{
    Q_EMIT cancelled();
    closePopup();
}

void TimePickerView::didDone()
{
    // The field's value when done is pressed, in local time as set in the constructor.
    const QDateTime newDate = m_datePicker->dateTime();
    qCDebug(lcControls) << "time picked, start:" << m_isStartTimeOrEndTime;
    // The notification names this panel as its sender, and kNewDateKey holds the local date the
    // field showed.
    NotificationCenter::defaultCenter().post(kChangedStartTimeOrEndTime, this,
                                             {{kIsStartKey, m_isStartTimeOrEndTime}, {kNewDateKey, newDate}});
    Q_EMIT timeChosen(m_isStartTimeOrEndTime, newDate);
    closePopup();
}

void TimePickerView::closePopup()
{
    // Only the popup that shows this panel; a panel in another container leaves that to its host.
    ModalPopup *popup = ModalPopup::shared();
    if (popup->isShowing() && popup->contentView() == this)
        popup->hideAnimated(true);
}
