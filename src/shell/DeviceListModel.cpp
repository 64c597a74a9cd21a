/*
 * Holds the loaded devices and shows one extra row after them for loading more. Rows 0 to size - 1
 * map straight onto m_devices, and row size is the load-more row. The current serial number is
 * kept apart from the devices and answered through CurrentRole. Changing it emits dataChanged only
 * for the matching rows, without resetting the model.
 */
#include "DeviceListModel.h"

#include "DeviceCell.h"
#include "ValueKinds.h"

DeviceListModel::DeviceListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_devices.reserve(100);
}

int DeviceListModel::rowCount(const QModelIndex &parent) const
{
    // An empty list still has one row: the load-more row.
    return parent.isValid() ? 0 : int(m_devices.size()) + 1;
}

QVariant DeviceListModel::data(const QModelIndex &index, int role) const
{
    // The bound uses ">" because a row equal to the device count is the load-more row and still
    // valid.
    if (!index.isValid() || index.row() < 0 || index.row() > m_devices.size())
        return {};
    if (isLoadMoreRow(index.row()))
        return role == LoadMoreRole ? QVariant(true) : QVariant();

    const MobileDeviceAndLocation &row = m_devices.at(index.row());
    switch (role) {
    case LoadMoreRole:
        return false;
    case SerialnumberRole:
        return ValueKinds::display(row.Serialnumber);
    case DeviceCell::CurrentRole:
        // An empty current serial number matches no row, not even a device whose serial number is
        // empty.
        return !m_current.isEmpty() && ValueKinds::display(row.Serialnumber) == m_current;
    default:
        // All other roles come from DeviceCell, given the device's record.
        return DeviceCell::data(row, role);
    }
}

Qt::ItemFlags DeviceListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The load-more row is tapped, never selected: the current device's row keeps the selection.
    if (isLoadMoreRow(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int DeviceListModel::rowOfSerialnumber(const QString &serialnumber, int from) const
{
    // A negative from is treated as 0.
    for (qsizetype row = qMax(0, from); row < m_devices.size(); ++row) {
        if (ValueKinds::display(m_devices.at(row).Serialnumber) == serialnumber)
            return int(row);
    }
    return -1;
}

void DeviceListModel::appendDevices(const QList<MobileDeviceAndLocation> &rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_devices.size());
    // For example, with 20 devices loaded, appending 10 inserts rows 20 to 29, which moves the
    // load-more row to 30.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_devices.append(rows);
    endInsertRows();
}

void DeviceListModel::clear()
{
    // Clearing an empty list emits nothing, and the load-more row always stays.
    if (m_devices.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_devices.size()) - 1);
    m_devices.clear();
    endRemoveRows();
}

void DeviceListModel::setCurrentSerialnumber(const QString &serialnumber)
{
    if (serialnumber == m_current)
        return;
    // Refreshes the rows that lose the selected look, then the rows that gain it.
    const QString former = std::exchange(m_current, serialnumber);
    currentRowsChanged(former);
    currentRowsChanged(m_current);
}

void DeviceListModel::currentRowsChanged(const QString &serialnumber)
{
    if (serialnumber.isEmpty())
        return;
    // The same serial number can appear on several rows. Each is refreshed, and the search resumes
    // after the last match.
    for (int row = rowOfSerialnumber(serialnumber); row >= 0; row = rowOfSerialnumber(serialnumber, row + 1)) {
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed, {DeviceCell::CurrentRole});
    }
}
