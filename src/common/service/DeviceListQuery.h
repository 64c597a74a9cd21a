#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

struct MobileDeviceAndLocation;

// The request of the device lists ("GetDeviceList", "GetODBDeviceList"), as the home screen and the device
// list send it.
namespace DeviceListQuery {

// {"Opt": {...}} with the account of the setting "kLoginName", lower accounts included, every device type.
// serialnumber and deviceName go out as given (null filters nothing).
QJsonObject parameters(int pageIndex, int pageSize, const QJsonValue &serialnumber, const QJsonValue &deviceName);

// The list operation: every device, or the OBD devices only.
QString operation(bool obdOnly);
// The address of the list operation below the service root.
QString operationURL(bool obdOnly);

// What tells a device row of a paged list from the others (a page may repeat a row held): its serial number.
QString rowKey(const MobileDeviceAndLocation &device);

} // namespace DeviceListQuery
