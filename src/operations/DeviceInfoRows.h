#pragma once

#include "DeviceRecords.h"

#include <QList>
#include <QString>

// The rows of the two device information screens: a string-table key and the value shown beside it.
namespace DeviceInfoRows {

struct Row
{
    QString key;
    QString value;

    bool operator==(const Row &) const = default;
};

// Identity, alarm state, battery, signal and service expiry; without a record, empty and zero values.
QList<Row> basic(const Device *device);
// The last position fix: times, the display pair and the speed.
QList<Row> location(const Device *device);

// A number as "%g" writes it: at most six significant digits.
QString decimal(double value);
// An integer with a percent sign.
QString percent(const QJsonValue &value);

} // namespace DeviceInfoRows
