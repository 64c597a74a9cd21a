#pragma once

#include "DeviceRecords.h"
#include "JourneyChart.h"
#include "ReportRecords.h"
#include "Screen.h"
#include "TimePickerView.h"

#include <QDateTime>
#include <QPointer>

#include <memory>
#include <optional>

class LineChart;
class QLabel;
class QPushButton;
class SegmentedControl;

// Daily mileage and fuel of one OBD vehicle over a period, as one line chart: mileage, fuel or both. The
// days are asked for each time the screen comes into view and on "find"; a change of segment redraws
// from the days at hand. A time picked applies only when this screen's own picker sent it.
class JourneyStatisticsVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kStartTag = 101;
    static constexpr int kEndTag = 102;

    explicit JourneyStatisticsVC(QWidget *parent = nullptr);

    void setDeviceDetail(std::shared_ptr<const Device> device) { m_deviceDetail = std::move(device); }
    std::shared_ptr<const Device> deviceDetail() const { return m_deviceDetail; }

    // 00:00 of the first of now's previous month, plus (now's day - 1) days: a day the month lacks
    // carries into the next one (31 May gives 1 May).
    static QDateTime defaultStart(const QDateTime &now);
    // Tests fix the clock; set before the view loads.
    void setNow(const QDateTime &now) { m_now = now; }

    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }
    const std::optional<QList<RepOBDMil>> &dataList() const { return m_dataList; }
    // The "opt" object of "SearchRep_OBDMilList" for the period.
    QJsonObject requestOpt() const;

    void loadOBDMilList();
    void didSelectTime(int tag);
    void segmentValueChange(int index);

    SegmentedControl *segment() const { return m_segment; }
    QLabel *lblStartTime() const { return m_lblStartTime; }
    QLabel *lblEndTime() const { return m_lblEndTime; }
    QPushButton *findButton() const { return m_findButton; }
    LineChart *chartView() const { return m_chartView; }
    TimePickerView *picker() const { return m_picker; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initWithDatePickerView();
    void noticeChangedTime(bool isStart, const QDateTime &newDate);
    void draw();
    QString serialNumber() const;

    std::shared_ptr<const Device> m_deviceDetail;
    std::optional<QDateTime> m_now;
    QDateTime m_startTime;
    QDateTime m_endTime;
    std::optional<QList<RepOBDMil>> m_dataList;

    SegmentedControl *m_segment = nullptr;
    QLabel *m_lblStartTime = nullptr;
    QLabel *m_lblEndTime = nullptr;
    QPushButton *m_findButton = nullptr;
    LineChart *m_chartView = nullptr;
    QPointer<TimePickerView> m_picker;
};
