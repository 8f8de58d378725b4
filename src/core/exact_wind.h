#pragma once
// The wind triangle solved exactly, as pilots' flight computers solve it:
// the correction by the arcsine of the crosswind over the true airspeed, the
// ground speed with the crosswind's share taken off. The log's own triangle
// (core/wind.h) stays the default; this one is asked for by name.
#include <cstdint>

struct ExactWind {
    bool ok = false;          // false: a bad course or wind, or no heading holds the course
    int16_t correction = 0;   // whole degrees, never negative
    int16_t heading = 0;      // magnetic, 1 to 360
    int16_t groundspeed = 0;  // whole knots, above 0 when ok
};

// `course` and `wind_dir` in magnetic degrees (the wind's "from"), `tas` and
// `wind_spd` in knots.
ExactWind exact_wind(int16_t tas, int16_t course, int16_t wind_dir, int16_t wind_spd);
