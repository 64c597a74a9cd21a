#pragma once

#include "ReportRecords.h"
#include "Screen.h"

#include <QPointer>
#include <QString>

class GroupedTableView;

// One alarm of a device as seven labelled values: type, serial number, time, battery, signal, latitude
// and longitude. The OBD security screen hands it the alarm; it asks the service nothing.
class AlarmDetailInfoVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 7;
    static constexpr int kRowHeight = 44;

    explicit AlarmDetailInfoVC(QWidget *parent = nullptr);

    void setAlarmInfo(const RepAlarmInfo &alarmInfo) { m_alarmInfo = alarmInfo; }
    const RepAlarmInfo &alarmInfo() const { return m_alarmInfo; }

    // The title key and the detail of row r.
    static QString titleKey(int row);
    static QString detailText(const RepAlarmInfo &alarm, int row);
    // A number's shortest decimal text ("80", "22.5431"); a text as it came.
    static QString numberText(const QJsonValue &value);

    GroupedTableView *tableView() const { return m_tableView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reloadData();

    RepAlarmInfo m_alarmInfo;
    GroupedTableView *m_tableView = nullptr;
};
