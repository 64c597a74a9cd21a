/*
 * Shows one device's daily mileage and fuel for a chosen period in a single LineChart. viewDidLoad
 * builds the segment control, two tappable day labels with a find button, and a hidden chart; the
 * period comes from the injected or current clock. A tap on a day label opens a TimePickerView in
 * a modal popup, and that picker's notification updates the period. viewDidAppear and find both
 * call loadOBDMilList, which stores the answer in m_dataList. draw rebuilds the chart from it with
 * the segment's Kind, so a segment change needs no request.
 */
#include "JourneyStatisticsVC.h"

#include "AlertBox.h"
#include "Images.h"
#include "LineChart.h"
#include "LocalDates.h"
#include "ModalPopup.h"
#include "NotificationCenter.h"
#include "ReportReaders.h"
#include "ReportsLogging.h"
#include "ScreenTable.h"
#include "SegmentedControl.h"
#include "ServiceRequest.h"
#include "Texts.h"
#include "TimePickerView.h"
#include "ValueKinds.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QString dayText(const QDateTime &date)
{
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd"));
}

QLabel *dayLabel(int tag, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The tag is kept as a property so eventFilter can pass it to didSelectTime without knowing
    // which label was tapped.
    label->setObjectName(tag == JourneyStatisticsVC::kStartTag ? QStringLiteral("lblStartTime")
                                                               : QStringLiteral("lblEndTime"));
    label->setProperty("tag", tag);
    label->setAlignment(Qt::AlignCenter);
    // The rows at y 0 and 27 line up with the captions placed at the same heights.
    label->setGeometry(78, tag == JourneyStatisticsVC::kStartTag ? 0 : 27, 111, 22);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setBrush(QPalette::Window, QBrush(Images::image(QStringLiteral("time_text_back.png"), QSize(111, 22))));
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.08f, 0.29f, 0.62f));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QLabel *captionLabel(const QString &key, int y, QWidget *parent)
{
    auto *label = new QLabel(Texts::text(key), parent);
    label->setGeometry(10, y, 64, 22);
    label->setStyleSheet(QStringLiteral("color: gray; font-size: 12px;"));
    return label;
}

} // namespace

JourneyStatisticsVC::JourneyStatisticsVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(ScreenName::kJourneyStatisticsVC);
}

QDateTime JourneyStatisticsVC::defaultStart(const QDateTime &now)
{
    // Example: 15 March gives 1 February plus 14 days, which is 15 February at 00:00 local time.
    const QDate today = now.date();
    const QDate firstOfPrevious = QDate(today.year(), today.month(), 1).addMonths(-1);
    return QDateTime(firstOfPrevious.addDays(today.day() - 1), QTime(0, 0));
}

QString JourneyStatisticsVC::serialNumber() const
{
    // This is empty when no device has been set, and it is still sent as Serialnumber.
    return m_deviceDetail ? ValueKinds::display(m_deviceDetail->serialNumber) : QString();
}

void JourneyStatisticsVC::viewDidLoad()
{
    setTitle(Texts::text(QStringLiteral("journey_ statistics")));
    setStyleSheet(QStringLiteral("JourneyStatisticsVC { background: white; }"));
    setAttribute(Qt::WA_StyledBackground, true);

    m_segment = new SegmentedControl(this);
    m_segment->setObjectName(QStringLiteral("segment"));
    m_segment->setItems({Texts::text(QStringLiteral("mileage")), Texts::text(QStringLiteral("oil")), Texts::text(QStringLiteral("synthesis"))});
    m_segment->setGeometry(10, 4, 300, 30);
    // Indexes 0, 1 and 2 follow the order of Kind, so the first draw shows mileage only.
    m_segment->setSelectedSegmentIndex(0);
    connect(m_segment, &SegmentedControl::valueChanged, this, &JourneyStatisticsVC::segmentValueChange);

    // m_now must be set before this runs; the end is the clock time itself, not midnight.
    m_endTime = m_now.value_or(QDateTime::currentDateTime());
    m_startTime = defaultStart(m_endTime);
    initWithDatePickerView();

    m_chartView = new LineChart(this);
    m_chartView->setGeometry(0, 100, 320, 300);
    // The chart stays hidden until draw runs, after a non-empty answer or a segment change.
    m_chartView->hide();
}

void JourneyStatisticsVC::initWithDatePickerView()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("periodPanel"));
    panel->setGeometry(20, 42, 280, 52);
    captionLabel(QStringLiteral("start_time"), 0, panel);
    captionLabel(QStringLiteral("end_time"), 27, panel);
    m_lblStartTime = dayLabel(kStartTag, panel);
    m_lblEndTime = dayLabel(kEndTag, panel);
    m_lblStartTime->setText(dayText(m_startTime));
    m_lblEndTime->setText(dayText(m_endTime));
    m_lblStartTime->installEventFilter(this);
    m_lblEndTime->installEventFilter(this);

    m_findButton = new QPushButton(Texts::text(QStringLiteral("find")), panel);
    m_findButton->setObjectName(QStringLiteral("find"));
    m_findButton->setGeometry(210, 0, 70, 49);
    m_findButton->setFocusPolicy(Qt::NoFocus);
    m_findButton->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; border-radius: 5px;"
                                               " background: #1bbdfe; font-size: 13px; }"
                                               "QPushButton:pressed { background: #1590c2; }"));
    connect(m_findButton, &QPushButton::clicked, this, &JourneyStatisticsVC::loadOBDMilList);

    // Posts with no sender are rejected first, so a null m_picker, after its picker is gone, never
    // matches; only the picker opened last is accepted.
    NotificationCenter::defaultCenter().addObserver(
        TimePickerView::kChangedStartTimeOrEndTime, this, [this](const Notification &notification) {
            // Another screen's picker posts the same name.
            if (!notification.sender || notification.sender != m_picker)
                return;
            noticeChangedTime(notification.userInfo.value(TimePickerView::kIsStartKey).toBool(),
                              notification.userInfo.value(TimePickerView::kNewDateKey).toDateTime());
        });
}

bool JourneyStatisticsVC::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed, so the labels get no further handling.
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_lblStartTime || watched == m_lblEndTime)) {
        didSelectTime(watched->property("tag").toInt());
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void JourneyStatisticsVC::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    loadOBDMilList();
}

void JourneyStatisticsVC::didSelectTime(int tag)
{
    // Each tap makes a new picker and m_picker points at it, so changes posted by an earlier
    // picker are ignored.
    auto *picker = new TimePickerView(QRect(0, 0, 320, 260), tag == kStartTag);
    picker->setAutoFillBackground(true);
    QPalette palette = picker->palette();
    palette.setColor(QPalette::Window, Qt::white);
    picker->setPalette(palette);
    m_picker = picker;
    ModalPopup::shared()->showWithContentView(picker, true, window());
}

void JourneyStatisticsVC::noticeChangedTime(bool isStart, const QDateTime &newDate)
{
    // An invalid date leaves both the time and its label unchanged.
    if (!newDate.isValid())
        return;
    (isStart ? m_startTime : m_endTime) = newDate;
    (isStart ? m_lblStartTime : m_lblEndTime)->setText(dayText(newDate));
}

QJsonObject JourneyStatisticsVC::requestOpt() const
{
    // A date that Tool::stringFromDate cannot write is sent as an empty string.
    return QJsonObject{
        {QStringLiteral("Serialnumber"), serialNumber()},
        {QStringLiteral("StartTime"), Tool::stringFromDate(m_startTime).value_or(QString())},
        {QStringLiteral("EndTime"), Tool::stringFromDate(m_endTime).value_or(QString())},
    };
}

void JourneyStatisticsVC::loadOBDMilList()
{
    const QJsonObject opt = requestOpt();
    qCDebug(lcReports) << "SearchRep_OBDMilList" << opt;
    ServiceRequest::operation(QStringLiteral("SearchRep_OBDMilList"), QJsonObject{{QStringLiteral("opt"), opt}})
        .showsActivity()
        .read(this, &Tool::readRepOBDMilFromJson, [this](const auto &result) {
            // On failure the alert shows, and m_dataList and the chart keep the previous answer.
            if (!result.ok()) {
                qCDebug(lcReports) << "journey load failed:" << result.call.errorText;
                AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("failure")), Texts::text(QStringLiteral("done")), {}, {},
                                  window());
                return;
            }
            // An empty answer still replaces m_dataList, so a later segment change draws lines
            // with no points.
            m_dataList = *result.value;
            // No days: the chart on screen stays.
            if (!m_dataList->isEmpty())
                draw();
        });
}

void JourneyStatisticsVC::segmentValueChange(int)
{
    draw();
}

void JourneyStatisticsVC::draw()
{
    const int index = m_segment->selectedSegmentIndex();
    // An index outside 0 to 2 becomes the nearest Kind.
    const auto kind = static_cast<JourneyChart::Kind>(qBound(0, index, 2));
    // With no answer yet, the chart is built from an empty list.
    m_chartView->setData(JourneyChart::build(m_dataList.value_or(QList<RepOBDMil>()), kind));
    // The mileage-only chart is drawn 20 pixels narrower and centred; the others use the full 320
    // width.
    m_chartView->setGeometry(kind == JourneyChart::Kind::Mileage ? QRect(10, 100, 300, 300) : QRect(0, 100, 320, 300));
    m_chartView->show();
    m_chartView->raise();
}
