#pragma once

#include "ServiceSimulator.h"

// The device side of the service: the device lists, one device's detail, its route trace and its
// geofence, over the demo devices.
class DeviceOperations
{
public:
    static void install(ServiceSimulator &simulator);

    // Longest trace answered; a longer window is thinned evenly.
    static constexpr int kMaxTracePoints = 20000;

private:
    static QJsonValue deviceList(ServiceSimulator &simulator, const ServiceSimulator::Call &call, bool obdOnly);
    static QJsonValue deviceDetail(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static QJsonValue trace(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static QJsonValue arm(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static QJsonValue disarm(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
};
