#pragma once
// Each leg's wind and temperature from a gridded forecast (a GRIB file of a
// global or regional model): the isobaric u, v, t and gh fields interpolated
// in time, across the grid and in height along the leg's geodesic.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "route/grib_file.h"
#include "route/refusal.h"
#include "route/route.h"

namespace route {

// A file larger than this is refused before it is read.
constexpr int64_t kMaxGribBytes = kMaxGribFileBytes;

// The wind is taken this often along a leg, and at both its ends.
constexpr double kGribStepNm = 10.0;
// A departure this far before the file's first validity time, or after its
// last, takes the nearest one; further it is refused.
constexpr int64_t kGribSlackMinutes = 3 * 60;

struct GribLegEnds {
    Waypoint from, to;
};

struct GribLegWind {
    double u = 0, v = 0;     // the means over the leg's points, m/s
    double temperature = 0;  // the mean, degrees Celsius
    int16_t direction = 0;   // degrees true it blows from, 1 to 360; 0 when calm
    int16_t speed = 0;       // whole knots
    std::size_t points = 0;  // where it was taken along the leg
};

struct GribWinds {
    std::string centre, centre_name;
    std::vector<int64_t> runs;   // the model runs of the fields used (minutes since 1970)
    std::vector<int64_t> valid;  // the one or two validity times used
    // -1: the departure is before the file's first time, +1 after its last:
    // that time's fields were used, as the table says.
    int outside = 0;
    int64_t first_valid = 0, last_valid = 0;
    std::vector<GribLegWind> legs;
};

struct GribWindsOutcome {
    bool ok = false;
    GribWinds winds;
    Refusal error;  // its file is the caller's to fill in
};

// Every leg's wind at `altitude_ft` for a departure at `when` (minutes since
// 1970, UTC), from the file open at `f`.
GribWindsOutcome grib_winds(std::FILE* f, std::span<const GribLegEnds> legs, int32_t altitude_ft,
                            int64_t when);

// The same from the file at `path`, refused unread when it is no regular
// file or is larger than kMaxGribBytes.
GribWindsOutcome grib_winds_file(const std::string& path, std::span<const GribLegEnds> legs,
                                 int32_t altitude_ft, int64_t when);

// The wind of a leg's mean vector: where it blows from, 1 to 360, and whole
// knots; calm (0 at 0) when the speed rounds to 0.
void wind_of_vector(double u, double v, int16_t* direction, int16_t* speed);

}  // namespace route
