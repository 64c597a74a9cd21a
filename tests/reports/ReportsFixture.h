#pragma once

#include "DeviceScreensSession.h"

#include "LastingOverlays.h"
#include "ScreenHost.h"

#include <QTest>

namespace ReportsTest {

inline const QString kObdSuv = QStringLiteral("860000000130001");     // type 13
inline const QString kObdPickup = QStringLiteral("860000000210001");  // type 21
inline const QString kFamilyCar = QStringLiteral("860000000020001");  // type 2

inline MobileDeviceAndLocation deviceRow(const QString &serial, int type)
{
    MobileDeviceAndLocation row;
    row.Serialnumber = serial;
    row.deviceTypeID = type;
    row.DeviceName = QStringLiteral("Device %1").arg(type);
    return row;
}

using ScreenProbes::alertMessages;
using ScreenProbes::closeAlerts;
using ScreenProbes::notices;
using ScreenProbes::openAlerts;

// The simulator with the demo account logged in, the app's window with a plain root screen to push on, and
// notices that stay up long enough to be read.
struct ScreenFixture
{
    ScreenFixture() { host.open(new Screen); }

    QList<RecordedRequest> requests(const QString &operation) { return session.sim().requestsFor(operation); }
    QJsonObject lastBody(const QString &operation)
    {
        const QList<RecordedRequest> all = requests(operation);
        return all.isEmpty() ? QJsonObject() : all.constLast().json.toObject();
    }

    DeviceScreensSession session;
    LastingOverlays overlays;
    ScreenHost host;
};

} // namespace ReportsTest
