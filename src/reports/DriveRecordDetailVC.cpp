/*
 * Shows one DriverRecord as seven caption and value rows plus a button. viewDidLoad builds the
 * labels, and valueLabel finds them again by object name. fill writes every value from
 * m_driveRecord. It runs on load, on each viewWillAppear, and from setDriveRecord once the view
 * exists. The static text helpers derive the duration, distance and fuel from the record's times
 * and OBD readings. When the screen is inside a navigation controller, its button pushes a
 * RouteListVC for the same record.
 */
#include "DriveRecordDetailVC.h"

#include "NavigationController.h"
#include "RouteListVC.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// The leading decimal integer of a reading; none when it has none.
std::optional<qint64> leadingInteger(const std::optional<QString> &reading)
{
    if (!reading)
        return std::nullopt;
    // Example: "  +123km" trims to "+123km". The sign is skipped and the digits stop at 'k', so
    // left(4) = "+123" gives 123. "-" alone or "abc" gives none. Digits beyond the qint64 range
    // make toLongLong fail, which also gives none.
    const QString text = reading->trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype digitsFrom = i;
    // The unicode < 128 test keeps only ASCII digits, so a digit from another script ends the
    // number.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    if (i == digitsFrom)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.left(i).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

const std::optional<QString> &reading(const std::optional<OBDInfo> &info, std::optional<QString> OBDInfo::*field)
{
    static const std::optional<QString> none;
    // The static empty optional lets both branches return a reference that outlives the call.
    return info ? (*info).*field : none;
}

const QStringList &valueNames()
{
    // These are the object names of the seven value labels, in the order of fill's indices 0 to 6.
    // viewDidLoad pairs them by index with its captions and keys, so all three lists must keep the
    // same length and order.
    static const QStringList names{
        QStringLiteral("startTimeLabel"), QStringLiteral("endTimeLabel"),  QStringLiteral("startAddressLabel"),
        QStringLiteral("endAddressLabel"), QStringLiteral("takeTimeLabel"), QStringLiteral("mileageLabel"),
        QStringLiteral("oilLabel"),
    };
    return names;
}

} // namespace

DriveRecordDetailVC::DriveRecordDetailVC(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("DriveRecordDetailVC"));
    setFixedHeight(kHeight);
}

void DriveRecordDetailVC::setDriveRecord(const DriverRecord &record)
{
    m_driveRecord = record;
    // Before the view is loaded the labels do not exist yet; viewDidLoad fills them later from the
    // stored record.
    if (isViewLoaded())
        fill();
}

QLabel *DriveRecordDetailVC::valueLabel(const QString &name) const
{
    return findChild<QLabel *>(name);
}

QString DriveRecordDetailVC::dateText(const std::optional<QDateTime> &date)
{
    // The C locale keeps the pattern's digits the same whatever the system locale is. The time is
    // converted to local time first.
    return date ? QLocale::c().toString(date->toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString DriveRecordDetailVC::takeTimeText(const DriverRecord &record)
{
    if (!record.startTime || !record.endTime)
        return {};
    // Example: 5,430,000 ms is 5430 s. Hours = trunc(1.508) = 1 and minutes = (5430 / 60) % 60 =
    // 30, giving "take_timeL" with 1 and 30. 2100 s gives 0 hours, so the result is "take_time"
    // with 35.
    const double seconds = double(record.startTime->msecsTo(*record.endTime)) / 1000.0;
    const auto hours = static_cast<qint64>(std::trunc(seconds / 3600.0));
    const qint64 minutes = (static_cast<qint64>(std::trunc(seconds)) / 60) % 60;
    if (hours < 1)
        return Texts::text(QStringLiteral("take_time")).arg(minutes);
    return Texts::text(QStringLiteral("take_timeL")).arg(hours).arg(minutes);
}

QString DriveRecordDetailVC::mileageText(const DriverRecord &record)
{
    // Both sides read v041. Example: end "12580" and start "12345" give 235. Missing OBD info, or
    // no leading integer on either side, gives empty text.
    const std::optional<qint64> end = leadingInteger(reading(record.endObdInfo, &OBDInfo::v041));
    const std::optional<qint64> start = leadingInteger(reading(record.startObdInfo, &OBDInfo::v041));
    if (!end || !start)
        return {};
    return Texts::text(QStringLiteral("mileageL")).arg(*end - *start);
}

QString DriveRecordDetailVC::oilText(const DriverRecord &record)
{
    const std::optional<QString> &fuel = reading(record.endObdInfo, &OBDInfo::v045);
    // The number ValueKinds::leadingNumber takes from the end's v045 is divided by 1000. Example:
    // 2500 becomes 2.5, printed with up to ten significant digits.
    const double litres = (fuel ? ValueKinds::leadingNumber(*fuel) : 0.0) / 1000.0;
    return Texts::text(QStringLiteral("oilL")).arg(QLocale::c().toString(litres, 'g', 10));
}

void DriveRecordDetailVC::viewDidLoad()
{
    setStyleSheet(QStringLiteral("DriveRecordDetailVC { background: #f4f6f9; }"));
    // Without WA_StyledBackground, the type-selector background rule would not paint on this plain
    // widget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 8, 14, 8);
    column->setSpacing(4);
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(3);
    // The caption object names, caption text keys and valueNames are parallel lists, walked with
    // one index.
    const QStringList captions{QStringLiteral("kaishishijian"), QStringLiteral("jieshushijian"), QStringLiteral("qidian"),
                               QStringLiteral("zhongdian"), QStringLiteral("lishi"), QStringLiteral("xingshilicheng"),
                               QStringLiteral("haoyou")};
    const QStringList keys{QStringLiteral("starttime"), QStringLiteral("endtime"), QStringLiteral("startplace"),
                           QStringLiteral("endplace"), QStringLiteral("usetime"), QStringLiteral("mil"),
                           QStringLiteral("useoil")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *caption = new QLabel(Texts::text(keys.at(i)), this);
        caption->setObjectName(captions.at(i));
        caption->setStyleSheet(QStringLiteral("color: #777; font-size: 12px;"));
        auto *value = new QLabel(this);
        value->setObjectName(valueNames().at(i));
        // Plain text, so an address or other reading is never read as rich text.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setStyleSheet(QStringLiteral("color: #222; font-size: 12px;"));
        form->addRow(caption, value);
    }
    column->addLayout(form);
    m_moreDetailBtn = new QPushButton(Texts::text(QStringLiteral("travel_info")), this);
    m_moreDetailBtn->setObjectName(QStringLiteral("moreDetailBtn"));
    m_moreDetailBtn->setFixedHeight(30);
    m_moreDetailBtn->setFocusPolicy(Qt::NoFocus);
    m_moreDetailBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1bbdfe; border: none;"
                                                  " border-radius: 4px; font-size: 13px; }"));
    column->addWidget(m_moreDetailBtn);
    // The first fill; the labels exist from this point on.
    fill();
}

void DriveRecordDetailVC::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    fill();
    // Pushed on its own, the button opens the route list; inside a folder its owner connects it.
    if (navigationController())
        connect(m_moreDetailBtn, &QPushButton::clicked, this, &DriveRecordDetailVC::doMoreDetail, Qt::UniqueConnection);
}

void DriveRecordDetailVC::fill()
{
    // Each index picks its label through valueNames, so the indices below must match that list's
    // order.
    auto set = [this](int i, const QString &text) { valueLabel(valueNames().at(i))->setText(text); };
    set(0, dateText(m_driveRecord.startTime));
    set(1, dateText(m_driveRecord.endTime));
    set(2, m_driveRecord.startLocation ? ValueKinds::display(m_driveRecord.startLocation->address) : QString());
    set(3, m_driveRecord.endLocation ? ValueKinds::display(m_driveRecord.endLocation->address) : QString());
    set(4, takeTimeText(m_driveRecord));
    set(5, mileageText(m_driveRecord));
    set(6, oilText(m_driveRecord));
}

void DriveRecordDetailVC::doMoreDetail()
{
    NavigationController *navigation = navigationController();
    // Without a navigation controller the button does nothing from this slot.
    if (!navigation)
        return;
    auto *routes = new RouteListVC;
    routes->setDriveRecord(m_driveRecord);
    navigation->pushViewController(routes, true);
}
