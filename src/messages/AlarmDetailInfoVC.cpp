/*
 * Shows one alarm as a fixed table of label and value rows. viewDidLoad builds the seven cells
 * once, and reloadData runs on every appearance to fill them from the alarm passed to
 * setAlarmInfo. The alarm must therefore be set before the screen appears.
 */
#include "AlarmDetailInfoVC.h"

#include "GroupedTableView.h"
#include "LocalDates.h"
#include "TableRowView.h"
#include "Texts.h"
#include "ValueKinds.h"

#include <QLocale>
#include <QVBoxLayout>

AlarmDetailInfoVC::AlarmDetailInfoVC(QWidget *parent)
    : Screen(parent)
{
    setTitle(Texts::text(QStringLiteral("alarm_detail")));
}

QString AlarmDetailInfoVC::titleKey(int row)
{
    static const QStringList keys{QStringLiteral("alarm_type"), QStringLiteral("serialnumber"),
                                  QStringLiteral("alarm_time"), QStringLiteral("battery"),
                                  QStringLiteral("signal"),     QStringLiteral("lat"),
                                  QStringLiteral("lng")};
    // value returns an empty string for any row outside 0 to 6.
    return keys.value(row);
}

QString AlarmDetailInfoVC::numberText(const QJsonValue &value)
{
    if (value.isDouble())
        return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return ValueKinds::display(value);
}

QString AlarmDetailInfoVC::detailText(const RepAlarmInfo &alarm, int row)
{
    switch (row) {
    case 0:
        return ValueKinds::display(alarm.alarmTypeStr);
    case 1:
        return ValueKinds::display(alarm.serialNumber);
    case 2:
        // A time that cannot be turned into text shows as empty.
        return Tool::stringFromDate(alarm.gpsTime).value_or(QString());
    case 3:
        // Battery and signal get a percent sign even when the value is not a number.
        return numberText(alarm.electricity) + QLatin1Char('%');
    case 4:
        return numberText(alarm.signal) + QLatin1Char('%');
    case 5:
        return numberText(alarm.lat);
    case 6:
        return numberText(alarm.lng);
    default:
        return {};
    }
}

void AlarmDetailInfoVC::viewDidLoad()
{
    m_tableView = new GroupedTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    const int section = m_tableView->addSection();
    for (int row = 0; row < kRowCount; ++row) {
        auto *cell = new TableRowView(TableRowView::Value1, kRowHeight);
        cell->setObjectName(QStringLiteral("AlarmDetailInfoCell"));
        cell->setSelectionEnabled(false);
        m_tableView->addRow(section, cell);
    }
}

void AlarmDetailInfoVC::viewWillAppear(bool)
{
    reloadData();
}

void AlarmDetailInfoVC::reloadData()
{
    for (int row = 0; row < kRowCount; ++row) {
        // Cells are looked up in section 0 by row, so this needs the table that viewDidLoad built.
        TableRowView *cell = m_tableView->row(0, row);
        cell->setText(Texts::text(titleKey(row)));
        cell->setDetailText(detailText(m_alarmInfo, row));
    }
}
