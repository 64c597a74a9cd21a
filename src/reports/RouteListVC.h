#pragma once

#include "ReportRecords.h"
#include "Screen.h"

class QListWidget;

// The route entries of the configuration ("RouteListFor606", string-table keys), the same for every drive.
class RouteListVC : public Screen
{
    Q_OBJECT
public:
    explicit RouteListVC(QWidget *parent = nullptr);

    void setDriveRecord(const DriverRecord &record) { m_driveRecord = record; }
    const DriverRecord &driveRecord() const { return m_driveRecord; }

    QStringList dataList() const { return m_dataList; }
    QListWidget *tableView() const { return m_tableView; }

protected:
    void viewDidLoad() override;

private:
    DriverRecord m_driveRecord;
    QStringList m_dataList;
    QListWidget *m_tableView;
};
