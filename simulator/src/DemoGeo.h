#pragma once

#include <QtGlobal>

#include <cmath>

// Geography shared by every operation of the simulator that answers positions.
namespace DemoGeo {

// Display pair ("OffsetLat"/"OffsetLng") = plain pair ("Lat"/"Lng") + this offset, everywhere, so a test
// sees at once which pair a map drew.
inline constexpr double kOffsetLat = 0.0060;
inline constexpr double kOffsetLng = 0.0065;
// Second pair ("Blat"/"BLng", "GF_B_Lat"/"GF_B_Lng") = plain pair + this offset; unlike the display offset.
inline constexpr double kSecondLat = 0.0120;
inline constexpr double kSecondLng = 0.0110;

// Centre of the demo city (plain pair).
inline constexpr double kCityLat = 22.5431;
inline constexpr double kCityLng = 114.0579;

inline constexpr double kEarthRadiusM = 6371000.0;
inline constexpr double kPi = 3.14159265358979323846;

// Rounded to 1e-7 degrees (1 cm), so a JSON answer shows 22.5491 rather than 22.549100000000003.
inline double rounded(double degrees) { return std::round(degrees * 1e7) / 1e7; }
inline double offsetLat(double lat) { return rounded(lat + kOffsetLat); }
inline double offsetLng(double lng) { return rounded(lng + kOffsetLng); }
inline double secondLat(double lat) { return rounded(lat + kSecondLat); }
inline double secondLng(double lng) { return rounded(lng + kSecondLng); }

// Metres per degree near the city: good enough for a few tens of kilometres.
inline double metresPerDegreeLat() { return kEarthRadiusM * kPi / 180.0; }
inline double metresPerDegreeLng(double lat) { return metresPerDegreeLat() * std::cos(lat * kPi / 180.0); }

// Deterministic noise: the same (seed, n) gives the same value on every platform and run, so demo data
// and traces never depend on a library's random engine.
inline quint64 mix(quint64 seed, quint64 n)
{
    quint64 z = seed * 0x9E3779B97F4A7C15ull + n + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// In [0, 1).
inline double unit(quint64 seed, quint64 n) { return double(mix(seed, n) >> 11) * (1.0 / 9007199254740992.0); }
// In [low, high).
inline double between(quint64 seed, quint64 n, double low, double high) { return low + (high - low) * unit(seed, n); }

} // namespace DemoGeo
