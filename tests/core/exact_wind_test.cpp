// The wind triangle solved exactly, against worked examples of the flight
// computer.
#include "core/exact_wind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The triangle as the flight computer works it: correction =
// asin(wind x sin(wind - course) / TAS), ground speed = TAS x cos(correction)
// - wind x cos(wind - course), rounded.
TEST(ExactWind, WorkedExamples) {
    struct Case {
        int16_t tas, course, wind_dir, wind_spd;
        bool ok;
        int16_t correction, heading, groundspeed;
    };
    const Case cases[] = {
        // 45 degrees off the left bow: WCA -6.8, GS 119.2 - 14.1.
        {120, 90, 45, 20, true, 7, 83, 105},
        // A beam wind from the right: asin(0.3) = 17.5, GS 95.4.
        {100, 360, 90, 30, true, 17, 17, 95},
        // Straight behind and straight ahead: no correction.
        {110, 180, 360, 20, true, 0, 180, 130},
        {110, 180, 180, 20, true, 0, 180, 90},
        // Across north: course 350 and a wind from 080 turn the heading to 007.
        {100, 350, 80, 30, true, 17, 7, 95},
        // From the left across north: course 010, wind 280@30, heading 353.
        {100, 10, 280, 30, true, 17, 353, 95},
        // Calm.
        {100, 45, 0, 0, true, 0, 45, 100},
        // 30 degrees off the right quarter: asin(25 x 0.5 / 150) = 4.8, GS 149.5 + 21.7.
        {150, 270, 60, 25, true, 5, 275, 171},
        // No heading holds the course against a crosswind over the airspeed,
        // nor against a headwind as strong as it; bad courses and winds.
        {50, 360, 90, 60, false, 0, 0, 0},
        {60, 90, 90, 60, false, 0, 0, 0},
        {100, 0, 90, 10, false, 0, 0, 0},
        {100, 361, 90, 10, false, 0, 0, 0},
        {100, 90, 361, 10, false, 0, 0, 0},
        {100, 90, 90, -1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ExactWind w = exact_wind(c.tas, c.course, c.wind_dir, c.wind_spd);
        const std::string what = std::to_string(c.course) + " at " + std::to_string(c.tas) +
                                 " kt, wind " + std::to_string(c.wind_dir) + "@" +
                                 std::to_string(c.wind_spd);
        ASSERT_EQ(w.ok, c.ok) << what;
        if (!c.ok) continue;
        EXPECT_EQ(w.correction, c.correction) << what;
        EXPECT_EQ(w.heading, c.heading) << what;
        EXPECT_EQ(w.groundspeed, c.groundspeed) << what;
    }
}

}  // namespace
