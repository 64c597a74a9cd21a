#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QTime>

#include <optional>

// One GPS sentence of the kinds a position needs: RMC (position, speed, course, date) and GGA
// (position, altitude, fix quality). Other sentences, a wrong checksum or a broken field give none.
struct NmeaSentence
{
    enum class Kind { RMC, GGA };

    Kind kind = Kind::RMC;
    QTime time;                       // UTC
    QDate date;                       // RMC only
    bool hasFix = false;              // RMC status "A"; GGA quality above 0
    double latitude = 0.0;            // degrees, south negative
    double longitude = 0.0;           // degrees, west negative
    std::optional<double> speedKnots;   // RMC
    std::optional<double> course;       // RMC, degrees from true north
    std::optional<double> altitude;     // GGA, metres above mean sea level
    std::optional<double> hdop;         // GGA

    // A line with or without its line end; talker ids other than "GP" ("GN", "GL") are accepted.
    static std::optional<NmeaSentence> parse(QByteArrayView line);
};
