/*
 * Paints each device row with DeviceCell and gives the load-more row nothing but a white
 * background.
 */
#include "DeviceListRowDelegate.h"

#include "DeviceListModel.h"

#include <QPainter>

void DeviceListRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(DeviceListModel::LoadMoreRole).toBool()) {
        painter->fillRect(option.rect, Qt::white);
        return;
    }
    DeviceCell::paint(painter, option, index);
}
