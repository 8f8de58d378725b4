#include "core/wind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

nav segment(int16_t distc, int16_t crs, int16_t wind_dir, int16_t wind_spd) {
    nav s{};
    s.distc = distc;
    s.magnetic_crs = crs;
    s.wind_dir = wind_dir;
    s.wind_spd = wind_spd;
    return s;
}

class Wind : public ::testing::Test {};

struct TriangleCase {
    int16_t tas, crs, wind_dir, wind_spd;
    int16_t groundspeed;
    float crosswind;
    int16_t correction, heading;
};

// The slightly short radian factor and the truncations are what these pin:
// a beam wind reads a knot under its speed, and a difference of exactly 90
// loses a knot of ground speed where 270 does not.
TEST_F(Wind, TriangleAndHeading) {
    const TriangleCase cases[] = {
        {110, 360, 360, 20, 90, 0, 0, 360},  {110, 360, 180, 20, 130, 0, 0, 360},
        {110, 90, 180, 20, 109, 19, 9, 99},  {110, 90, 360, 20, 110, 19, 9, 81},
        {110, 90, 120, 20, 92, 9, 5, 95},    {110, 90, 60, 20, 92, 9, 5, 85},
        {110, 90, 150, 20, 99, 17, 9, 99},   {110, 10, 350, 20, 91, 6, 3, 7},
        {100, 45, 200, 30, 127, 12, 5, 50},  {140, 270, 300, 25, 118, 12, 5, 275},
        {110, 350, 10, 20, 91, 6, 3, 353},   {110, 90, 0, 0, 110, 0, 0, 90},
        {110, 355, 90, 40, 113, 39, 19, 14},  // heading past 360 comes round to 14
        {110, 5, 270, 40, 113, 39, 19, 346},  // and below 0 back to 346
    };
    for (const auto& c : cases) {
        nav s = segment(50, c.crs, c.wind_dir, c.wind_spd);
        int16_t gs = 0;
        float xw = -1;
        int32_t moment = 0;
        windmath(s, c.tas, &gs, &xw, &moment);
        const std::string what = std::to_string(c.crs) + " wind " + std::to_string(c.wind_dir) +
                                 "/" + std::to_string(c.wind_spd);
        EXPECT_EQ(gs, c.groundspeed) << what;
        EXPECT_EQ(xw, c.crosswind) << what;
        EXPECT_EQ(moment, gs * 50) << what;
        int16_t course = -1, correction = -1;
        EXPECT_TRUE(wind_correction(s, xw, &course, gs, &correction)) << what;
        EXPECT_EQ(correction, c.correction) << what;
        EXPECT_EQ(course, c.heading) << what;
    }
}

TEST_F(Wind, BadCourseOrWindIsReportedAndWritesNothing) {
    const nav bad[] = {
        segment(50, 361, 90, 10), segment(50, 0, 90, 10),  segment(50, -90, 90, 10),
        segment(50, 90, 361, 10), segment(50, 90, -1, 10), segment(50, 90, 90, -1),
    };
    for (nav s : bad) {
        int16_t course = 123, correction = 7;
        EXPECT_FALSE(wind_correction(s, 5, &course, 100, &correction));
        EXPECT_EQ(course, 123);
        EXPECT_EQ(correction, 7);
    }
}

TEST_F(Wind, NoHeadingAgainstAWindThatStopsTheAircraft) {
    nav s = segment(50, 360, 360, 110);
    int16_t gs = 99, course = 123, correction = 7;
    float xw = 0;
    int32_t moment = 0;
    windmath(s, 110, &gs, &xw, &moment);
    EXPECT_EQ(gs, 0);
    EXPECT_FALSE(wind_correction(s, xw, &course, gs, &correction));
    EXPECT_EQ(course, 123);
    EXPECT_EQ(correction, 7);
}

// Any 16-bit route values (a loaded trip can hold any) give defined,
// saturated results rather than overflow.
TEST_F(Wind, ExtremeValuesStayDefined) {
    const nav cases[] = {segment(32767, -32768, 32767, 32767),
                         segment(32767, 32767, -32768, -32768), segment(-32768, 1, 1, 32767)};
    for (nav s : cases) {
        int16_t gs = 0;
        float xw = 0;
        int32_t moment = 0;
        windmath(s, 32767, &gs, &xw, &moment);
        EXPECT_GE(xw, 0);
        EXPECT_EQ(moment, static_cast<int32_t>(static_cast<float>(gs) * s.distc));
    }
    nav s = segment(100, 360, 90, 20);
    int16_t course = 0, correction = 0;
    wind_correction(s, 32768.0f, &course, 1, &correction);
    EXPECT_EQ(correction, 32767);
    EXPECT_EQ(course, static_cast<int16_t>(360 + 32767 - 65536 + 360));
}

struct LegCase {
    int16_t distc, groundspeed;
    double fc;
    float legtime, legfuel, leghours, legminutes;
};

TEST_F(Wind, LegTimeAndFuel) {
    const LegCase cases[] = {
        {50, 90, 8.5, 33.3333f, 4.72222f, 0, 33},
        {150, 100, 10.0, 90, 15, 1.5f, 30},
        {60, 60, 6.0, 60, 6, 1, 0},
        {1, 120, 9.0, 0.5f, 0.075f, 0, 0},
        // Leg times that come out whole stay whole: 105 NM at 100 kt is 1:03, not 1:02.
        {105, 100, 6.0, 63, 6.3f, 1.05f, 3},
        {210, 100, 6.0, 126, 12.6f, 2.1f, 6},
        // Past 32767 minutes the whole minutes still come out right.
        {999, 1, 8.0, 59940, 7992, 999, 0},
        {10000, 11, 1.0, 54545.453f, 909.0909f, 909.0909f, 5},
    };
    for (const auto& c : cases) {
        nav s = segment(c.distc, 90, 90, 0);
        float legtime = 0, legfuel = 0, leghours = -1, legminutes = -1;
        float totalfuel = 1, totaltime = 10, totalhours = 0, totalminutes = 0;
        int16_t totaldistance = 5;
        fuel_time(s, c.groundspeed, c.fc, &legtime, &legfuel, &totalfuel, &totaltime,
                  &totaldistance, &leghours, &legminutes, &totalhours, &totalminutes);
        EXPECT_NEAR(legtime, c.legtime, 1e-4) << c.distc;
        EXPECT_NEAR(legfuel, c.legfuel, 1e-4) << c.distc;
        EXPECT_FLOAT_EQ(leghours, c.leghours) << c.distc;
        EXPECT_EQ(legminutes, c.legminutes) << c.distc;
        EXPECT_FLOAT_EQ(totalfuel, 1 + legfuel);
        EXPECT_FLOAT_EQ(totaltime, 10 + legtime);
        EXPECT_EQ(totaldistance, 5 + c.distc);
        EXPECT_FLOAT_EQ(totalhours, totaltime / 60);
        EXPECT_EQ(totalminutes, static_cast<int>(totaltime) % 60);
    }
}

// The totals describe all legs so far, recomputed from the running time.
TEST_F(Wind, TotalsRunOverSeveralLegs) {
    float legtime[3] = {}, legfuel[3] = {}, leghours[3] = {}, legminutes[3] = {};
    float totalfuel = 0, totaltime = 0, totalhours = 0, totalminutes = 0;
    int16_t totaldistance = 0;
    const int16_t dist[3] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        nav s = segment(dist[i], 90, 90, 0);
        fuel_time(s, 100, 6.0, &legtime[i], &legfuel[i], &totalfuel, &totaltime, &totaldistance,
                  &leghours[i], &legminutes[i], &totalhours, &totalminutes);
    }
    EXPECT_FLOAT_EQ(totaltime, 150);
    EXPECT_FLOAT_EQ(totalhours, 2.5f);
    EXPECT_EQ(totalminutes, 30);
    EXPECT_FLOAT_EQ(totalfuel, 15);
    EXPECT_EQ(totaldistance, 250);
}

TEST_F(Wind, FuelTimeLeavesALegWithoutHeadwayAlone) {
    nav s = segment(50, 90, 90, 0);
    float legtime = 3, legfuel = 4, leghours = 0, legminutes = 0;
    float totalfuel = 0, totaltime = 0, totalhours = 0, totalminutes = 0;
    int16_t totaldistance = 0;
    for (int16_t gs : {int16_t{0}, int16_t{-5}})
        fuel_time(s, gs, 8.0, &legtime, &legfuel, &totalfuel, &totaltime, &totaldistance, &leghours,
                  &legminutes, &totalhours, &totalminutes);
    EXPECT_EQ(legtime, 3);
    EXPECT_EQ(legfuel, 4);
    EXPECT_EQ(totaldistance, 0);
}

}  // namespace
