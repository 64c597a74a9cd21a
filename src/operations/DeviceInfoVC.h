#pragma once

#include "DeviceInfoRows.h"
#include "DeviceRecords.h"
#include "Screen.h"

#include <memory>

class GroupedTableView;

// A read-only table of what the device record says, rebuilt each time the screen is about to appear.
// Sends no request.
class DeviceInfoVC : public Screen
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 68;

    void setDeviceDetail(std::shared_ptr<Device> deviceDetail) { m_deviceDetail = std::move(deviceDetail); }
    std::shared_ptr<Device> deviceDetail() const { return m_deviceDetail; }

    GroupedTableView *tv() const { return m_tv; }

protected:
    DeviceInfoVC(const QString &headerKey, QWidget *parent);

    void viewWillAppear(bool animated) override;
    virtual QList<DeviceInfoRows::Row> rows() const = 0;

private:
    void reloadTable();

    QString m_headerKey;
    std::shared_ptr<Device> m_deviceDetail;
    GroupedTableView *m_tv;
};
