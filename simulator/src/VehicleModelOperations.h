#pragma once

#include "ServiceSimulator.h"

// The vehicle model tree of ":/simulator/vehicles.json": "SearchCarBrandList", "SearchAllCarCarSeriesList",
// "SearchCarDataStr" (rows joined by ";", fields by ","), "GetCarData" (one model's sheet) and the
// brand logos under "images/CarBrand/", drawn by the simulator.
class VehicleModelOperations
{
public:
    static constexpr const char *kLogoPrefix = "images/CarBrand/";

    static void install(ServiceSimulator &simulator);
};
