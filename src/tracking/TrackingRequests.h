#pragma once

#include "ServiceRequest.h"

#include <QString>

// The five operations of the tracking and geofence screens, with their parameters and session rules:
// the poll and the trace go out with the "Cookie" the client holds; the device record and the two fence
// commands set it from "kCookie" first.
namespace TrackingRequests {

inline const QString kDeviceList = QStringLiteral("GetDeviceList");
inline const QString kTrace = QStringLiteral("GetDeviceTraceDataStr");
inline const QString kDeviceDetail = QStringLiteral("GetDeviceDetial");   // so spelt by the service
inline const QString kArm = QStringLiteral("SheFang");
inline const QString kDisarm = QStringLiteral("CheFang");

// One row of the device list: the device's last position.
ServiceRequest deviceRow(const QString &serialNumber);
// The route between two times ("MM/dd/yyyy HH:mm:ss").
ServiceRequest trace(const QString &serialNumber, const QString &startTime, const QString &endTime);
ServiceRequest deviceDetail(const QString &serialNumber);
// Arms the fence with a radius in metres, or disarms it (radius 0).
ServiceRequest fence(bool arm, const QString &serialNumber, int width);

} // namespace TrackingRequests
