#pragma once

#include "ServiceSimulator.h"

// The device commands the phone sends from its device menu and popups. Each serves the device families
// that have the command: {"d": true} when accepted, {"d": false} for a device of another family, one the
// session may not read, or a wrong password (DemoDevices::devicePassword), and status 500 for a body that
// lacks a member or has one of the wrong kind. An accepted setting is stored, so the next "GetDeviceDetial"
// shows it.
class CommandOperations
{
public:
    static void install(ServiceSimulator &simulator);

private:
    // A command that only needs its serial number (and optional members the handler reads first).
    static void addPlain(ServiceSimulator &simulator, const QString &name, const QList<int> &types);
    static QJsonValue setGpsOpen(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static QJsonValue electric(ServiceSimulator &simulator, const ServiceSimulator::Call &call, bool open);
    static QJsonValue radar(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
    static QJsonValue soundCommand(ServiceSimulator &simulator, const ServiceSimulator::Call &call);
};
