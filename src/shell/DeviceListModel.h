#pragma once

#include "DeviceListRecords.h"

#include <QAbstractListModel>
#include <QList>

// The rows of the device list: the devices loaded so far, in answer order, and after them the load-more
// row. It answers the roles of DeviceCell, which paints the rows: every row has the same height and no
// widget of its own, so thousands of devices stay smooth. A page is appended as inserted rows, which keeps
// the view's scroll position and selection.
class DeviceListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        LoadMoreRole = Qt::UserRole + 1,   // true on the load-more row
        SerialnumberRole,                  // a device row's serial number as text
    };

    explicit DeviceListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    qsizetype deviceCount() const { return m_devices.size(); }
    const QList<MobileDeviceAndLocation> &devices() const { return m_devices; }
    const MobileDeviceAndLocation &device(int row) const { return m_devices.at(row); }
    bool isLoadMoreRow(int row) const { return row == m_devices.size(); }
    int loadMoreRow() const { return int(m_devices.size()); }
    // The first row of that device at or after from, or -1.
    int rowOfSerialnumber(const QString &serialnumber, int from = 0) const;

    void appendDevices(const QList<MobileDeviceAndLocation> &rows);
    void clear();

    // The rows of this device show the selected look (the current device's rows).
    void setCurrentSerialnumber(const QString &serialnumber);
    QString currentSerialnumber() const { return m_current; }

private:
    void currentRowsChanged(const QString &serialnumber);

    QList<MobileDeviceAndLocation> m_devices;
    QString m_current;
};
