#pragma once
// Routes for tests: one leg as the worksheet takes it, set straight into the
// flight state by the unit and screen tests and typed into the worksheet by
// the end-to-end tests.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/flight_state.h"

struct Leg {
    const char* name;
    int16_t nm, course, wind_dir, wind_speed;
};

// Segment `i` of `state` (of `fs` where none is named) becomes `leg`.
inline void set_segment(FlightState& state, int i, const Leg& leg) {
    nav& s = state.segment[i];
    std::memset(s.name, 0, sizeof s.name);
    std::strncpy(s.name, leg.name, sizeof s.name - 1);
    s.distc = leg.nm;
    s.magnetic_crs = leg.course;
    s.wind_dir = leg.wind_dir;
    s.wind_spd = leg.wind_speed;
}
inline void set_segment(int i, const Leg& leg) {
    set_segment(fs, i, leg);
}

// The route of `fs` becomes `legs`, the rows after them empty.
inline void set_route(const std::vector<Leg>& legs) {
    for (int i = 0; i < kRouteRows; ++i)
        set_segment(i, i < static_cast<int>(legs.size()) ? legs[static_cast<std::size_t>(i)]
                                                         : Leg{"", 0, 0, 0, 0});
}

// Three legs whose winds lie along their courses (on the nose, from behind,
// calm), so that every column of their log follows from the data by hand.
inline const std::vector<Leg> kThreeLegRoute = {{"KJOT TO DPA", 40, 90, 90, 10},
                                                {"DPA TO RFD", 30, 180, 360, 20},
                                                {"RFD TO KTOK", 20, 270, 270, 0}};
