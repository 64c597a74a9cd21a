#pragma once

#include "ReportRecords.h"
#include "Screen.h"

#include <optional>

class QLabel;
class QPushButton;

// One drive: its times, places, duration, distance and fuel. Shown in the drive list's folder or pushed;
// its button opens the route list (the folder's owner connects it there).
class DriveRecordDetailVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kHeight = 196;

    explicit DriveRecordDetailVC(QWidget *parent = nullptr);

    void setDriveRecord(const DriverRecord &record);
    const DriverRecord &driveRecord() const { return m_driveRecord; }

    // "take_time" with minutes under an hour, else "take_timeL" with hours and minutes; truncated toward
    // zero, so an end before the start gives negative minutes. Empty without both times.
    static QString takeTimeText(const DriverRecord &record);
    // "mileageL" with end minus start mileage (64 bits); empty when either reading has no leading number.
    static QString mileageText(const DriverRecord &record);
    // "oilL" with the end fuel reading / 1000 (0 without one).
    static QString oilText(const DriverRecord &record);
    static QString dateText(const std::optional<QDateTime> &date);

    QLabel *valueLabel(const QString &name) const;
    QPushButton *moreDetailBtn() const { return m_moreDetailBtn; }

    void doMoreDetail();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void fill();

    DriverRecord m_driveRecord;
    QPushButton *m_moreDetailBtn = nullptr;
};
