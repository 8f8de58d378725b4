#pragma once
// Routes for tests: one leg as the worksheet takes it, set straight into a
// flight state or the calculation's inputs by the unit and screen tests
// (support/screen_route.h for the screens' own) and typed into the worksheet
// by the end-to-end tests.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/flight_state.h"

struct Leg {
    const char* name;
    int16_t nm, course, wind_dir, wind_speed;
};

// The route row `s` becomes `leg`.
inline void set_segment(nav& s, const Leg& leg) {
    std::memset(s.name, 0, sizeof s.name);
    std::strncpy(s.name, leg.name, sizeof s.name - 1);
    s.distc = leg.nm;
    s.magnetic_crs = leg.course;
    s.wind_dir = leg.wind_dir;
    s.wind_spd = leg.wind_speed;
}

// Segment `i` of `state` becomes `leg`.
inline void set_segment(FlightState& state, int i, const Leg& leg) {
    set_segment(state.segment[i], leg);
}

// Rows 0 to 7 of `rows` become `legs`, the rows after them empty.
inline void set_route(nav* rows, const std::vector<Leg>& legs) {
    for (int i = 0; i < kRouteRows; ++i)
        set_segment(rows[i], i < static_cast<int>(legs.size()) ? legs[static_cast<std::size_t>(i)]
                                                               : Leg{"", 0, 0, 0, 0});
}

// Three legs whose winds lie along their courses (on the nose, from behind,
// calm), so that every column of their log follows from the data by hand.
inline const std::vector<Leg> kThreeLegRoute = {{"KJOT TO DPA", 40, 90, 90, 10},
                                                {"DPA TO RFD", 30, 180, 360, 20},
                                                {"RFD TO KTOK", 20, 270, 270, 0}};
