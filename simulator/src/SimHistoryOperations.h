#pragma once

#include "ServiceSimulator.h"

// "SearchEUnicomHistory": the monthly bills of a device's SIM card, keyed by its phone number, newest
// first, in pages; "RepId" narrows them to one report.
class SimHistoryOperations
{
public:
    static constexpr int kMonths = 12;

    static void install(ServiceSimulator &simulator);
};
