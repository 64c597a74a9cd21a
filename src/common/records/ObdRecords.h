#pragma once

#include <QString>

#include <optional>

// One reading of an OBD device: the values "V001" to "V067" as texts, each without value when the
// service sent none or a blank one. v008..v011 are door flags ("1" open), v041 the mileage counter (km),
// v045 fuel in thousandths, v046 temperature, v049 voltage, v054 speed, v055 engine speed, v056 fuel.
struct OBDInfo
{
    static constexpr int valueCount = 67;

    std::optional<QString> v001, v002, v003, v004, v005, v006, v007, v008, v009, v010;
    std::optional<QString> v011, v012, v013, v014, v015, v016, v017, v018, v019, v020;
    std::optional<QString> v021, v022, v023, v024, v025, v026, v027, v028, v029, v030;
    std::optional<QString> v031, v032, v033, v034, v035, v036, v037, v038, v039, v040;
    std::optional<QString> v041, v042, v043, v044, v045, v046, v047, v048, v049, v050;
    std::optional<QString> v051, v052, v053, v054, v055, v056, v057, v058, v059, v060;
    std::optional<QString> v061, v062, v063, v064, v065, v066, v067;
};
