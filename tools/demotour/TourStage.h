#pragma once

#include <QString>

#include <functional>

// One picture of the tour: what to do first, and when the screen is ready for it.
struct TourStage
{
    QString picture;                         // empty: a step on the way to the next picture, not shot
    std::function<void()> start;
    std::function<bool()> ready;
    int atMostMs;                            // a stage not ready by then is shot as it stands, and counts as failed
    std::function<void()> beforeShot = {};   // once ready; the picture follows when the window settled again
    std::function<void()> afterShot = {};    // closes what the stage opened over the window (alerts)
    int settleMs = -1;                       // time for the screen's first answers; -1: the tour's usual
};
