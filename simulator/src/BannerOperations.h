#pragma once

#include "ServiceSimulator.h"

#include <QByteArray>

// The home screen's banners: "getMobileImage" lists their addresses, and the pictures themselves are
// served below kPath, drawn by the simulator.
class BannerOperations
{
public:
    static constexpr const char *kPath = "images/MobileImage/";
    static constexpr int kCount = 3;
    static constexpr int kWidth = 640;    // twice the 320 x 129 points of the carousel
    static constexpr int kHeight = 258;

    static void install(ServiceSimulator &simulator);

    // Banner number 1 to kCount as PNG bytes; empty for any other number.
    static QByteArray picture(int number);
};
