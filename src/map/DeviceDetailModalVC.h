#pragma once

#include "DeviceListRecords.h"
#include "Screen.h"

#include <QList>
#include <QPair>

class QTableWidget;

// The device information popup over the tracking screen: ten rows of the followed device's state
// (name, alarm, battery, signal, fix and contact times, display position, speed, service end), shown in
// the floating panel. It only shows.
class DeviceDetailModalVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 10;
    static constexpr const char *kCellIdentifier = "DevicePopCell";

    explicit DeviceDetailModalVC(QWidget *parent = nullptr);

    const MobileDeviceAndLocation &deviceInfo() const { return m_deviceInfo; }
    void setDeviceInfo(const MobileDeviceAndLocation &device);

    // (title, value) of a row; every row is built afresh from the device row.
    static QPair<QString, QString> rowTexts(const MobileDeviceAndLocation &device, int row);
    void reloadData();
    QTableWidget *tableView() const { return m_table; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void styleNavigationBar();

    MobileDeviceAndLocation m_deviceInfo;
    QTableWidget *m_table;
};
