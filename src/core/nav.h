#pragma once
// One route segment as the worksheet shows it and a trip file stores it, and
// the size of the route.
#include <cstdint>

struct nav {
    char name[31];
    int16_t distc;
    int16_t magnetic_crs;
    int16_t wind_dir;
    int16_t wind_spd;

    bool operator==(const nav&) const = default;
};

constexpr int kSegments = 15;  // room in the route
constexpr int kRouteRows = 8;  // rows every operation uses
