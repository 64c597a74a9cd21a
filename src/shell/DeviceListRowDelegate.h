#pragma once

#include "DeviceCell.h"

// Paints the device list's rows with DeviceCell; the load-more row is left to the widget the list places
// on it.
class DeviceListRowDelegate : public DeviceCell
{
    Q_OBJECT
public:
    using DeviceCell::DeviceCell;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
