/*
 * Builds the tracking screens' service requests. Each function packs its parameters into a JSON
 * object, names the operation and its session kind, and marks the request as one that shows
 * activity.
 */
#include "TrackingRequests.h"

#include "DeviceListQuery.h"

#include <QJsonObject>

namespace TrackingRequests {

ServiceRequest deviceRow(const QString &serialNumber)
{
    return ServiceRequest::operation(kDeviceList,
                                     DeviceListQuery::parameters(1, 1, serialNumber, QJsonValue(QJsonValue::Null)))
        .session(ServiceRequest::Session::Current)
        .showsActivity();
}

ServiceRequest trace(const QString &serialNumber, const QString &startTime, const QString &endTime)
{
    const QJsonObject parameters{
        {QStringLiteral("Sreialnumber"), serialNumber},   // so spelt by the service
        {QStringLiteral("StartTime"), startTime},
        {QStringLiteral("EndTime"), endTime},
    };
    return ServiceRequest::operation(kTrace, parameters).session(ServiceRequest::Session::Current).showsActivity();
}

ServiceRequest deviceDetail(const QString &serialNumber)
{
    // The device record and the fence commands use the Stored session, while the row and trace
    // requests use Current.
    return ServiceRequest::operation(kDeviceDetail, QJsonObject{{QStringLiteral("SerialNumber"), serialNumber}})
        .session(ServiceRequest::Session::Stored)
        .showsActivity();
}

ServiceRequest fence(bool arm, const QString &serialNumber, int width)
{
    // Type always goes as 0, and width carries the radius; disarming sends 0.
    const QJsonObject parameters{
        {QStringLiteral("Serialnumber"), serialNumber},
        {QStringLiteral("Type"), 0},
        {QStringLiteral("width"), width},
    };
    return ServiceRequest::operation(arm ? kArm : kDisarm, parameters)
        .session(ServiceRequest::Session::Stored)
        .showsActivity();
}

} // namespace TrackingRequests
