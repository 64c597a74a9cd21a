#pragma once

#include "ServiceSimulator.h"

// Speed-camera points that users report: "SearchEDOGData", "SaveEDOGData1" and "DeleteEDOGData". An account
// sees and deletes the points of its own branch (itself and the accounts below it).
class SpeedCameraOperations
{
public:
    static void install(ServiceSimulator &simulator);

    // Name of a camera type, as the rows carry it in "TypeName".
    static QString typeName(int type);
};
