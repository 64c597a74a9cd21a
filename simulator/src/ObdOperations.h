#pragma once

#include "ServiceSimulator.h"

// The OBD reports of devices of types 13 and 21: "GetOBDStateInfoDeviceState" (the latest reading),
// "GetKVD913KVD913Resp" (the examination items), "SearchDriverRecord" (pages of drives) and
// "SearchRep_OBDMilList" (mileage and fuel per day). A device the session may not read, or one of
// another family, has no reports: "d" is null, or an empty list or page.
class ObdOperations
{
public:
    static void install(ServiceSimulator &simulator);
};
