#pragma once

#include "AppConfig.h"
#include "ServiceSimulator.h"

#include <QTemporaryDir>

// The tour's own service for a run that needs nothing else (its test): the simulator in this process on
// 127.0.0.1 (a free port) with its demo data, tiles, place search, routing and push, and a home of the
// tour's own (config, data and cache folders) that no earlier session left anything in and that goes when
// the tour ends.
class TourSimulator
{
public:
    // Points the app's folders at the fresh home, its secrets into the home's file and the phone's position at
    // the demo drive; call before anything reads a folder.
    TourSimulator();

    // Listens; false, with the reason in problem, when it cannot.
    bool start(QString *problem);
    // base, with the simulator as the service and its tile, search, route and push addresses, its access,
    // search and device keys.
    RuntimeConfig configure(RuntimeConfig base);

private:
    QTemporaryDir m_home;
    ServiceSimulator m_simulator;
};
