#pragma once

#include <QString>

#include <functional>

// One picture of the tour: what to do first, and when the screen is ready for it. The actions answer false
// when a screen they open or a control they tap is not there: the stage then fails at once, without a picture.
struct TourStage
{
    QString picture;                         // empty: a step on the way to the next picture, not shot
    std::function<bool()> start;
    std::function<bool()> ready;             // its own screen shows: the one it opened, or the control it needs
    int atMostMs;                            // each of its waits ends by then, window at rest or not (TourRun)
    std::function<bool()> beforeShot = {};   // once ready; the picture follows when the window settled again
    std::function<bool()> afterShot = {};    // closes what the stage opened over the window (alerts)
    int settleMs = -1;                       // time for the screen's first answers; -1: the tour's usual
};
