// The log by the exact wind triangle, asked for in the inputs of the one call:
// the correction, heading and ground speed of each segment as the flight
// computer gives them, and the times, fuel and faults that follow.
#include <gtest/gtest.h>

#include "core/exact_wind.h"
#include "core/flight_calc.h"
#include "support/route.h"

namespace {

// Cessna 172 at 2400 rpm and 5000 ft, 60 and 40 °F, 1000 ft at both ends:
// 109 kt true.
FlightInputs crosswind_flight(WindTriangle triangle) {
    FlightInputs in;
    in.num1 = 2;
    in.num2 = 5;
    in.num4 = 4;
    in.num5 = 9;
    in.num6 = 7;
    in.depart_elev = 1000;
    in.arriv_elev = 1000;
    // A beam wind from the right, then one 45 degrees off the left bow.
    set_route(in.segment, {{"KJOT TO DPA", 60, 360, 90, 30}, {"DPA TO RFD", 50, 90, 45, 20}});
    in.data_dir = CORVALO_RUN_DIR;
    in.triangle = triangle;
    return in;
}

TEST(ExactTriangleCalc, SegmentsAsTheFlightComputerGivesThem) {
    const CalcResult exact = calc_flight(crosswind_flight(WindTriangle::exact));
    const CalcResult planner = calc_flight(crosswind_flight(WindTriangle::planner));
    ASSERT_TRUE(exact.ok());
    ASSERT_TRUE(planner.ok());
    const FlightState& s = exact.log;
    ASSERT_EQ(s.cruise_tas, 109);
    ASSERT_EQ(s.n, 2);
    // asin(30 / 109) = 16.0 degrees, 109 x cos 16.0 = 104.8 kt.
    EXPECT_EQ(s.correction[0], 16);
    EXPECT_EQ(s.course[0], 16);
    EXPECT_EQ(s.groundspeed[0], 105);
    // asin(20 x sin 45 / 109) = 7.5 degrees to the left; 108.1 - 14.1 = 94.0 kt.
    EXPECT_EQ(s.correction[1], 7);
    EXPECT_EQ(s.course[1], 83);
    EXPECT_EQ(s.groundspeed[1], 94);
    // Times and fuel from those ground speeds, by the planner's own arithmetic.
    EXPECT_FLOAT_EQ(s.legtime[0], static_cast<float>(60.0 / 105 * 60));
    EXPECT_FLOAT_EQ(s.legtime[1], static_cast<float>(50.0 / 94 * 60));
    EXPECT_FLOAT_EQ(s.legfuel[0], static_cast<float>(s.cruise_fc * (s.legtime[0] / 60.0f)));
    EXPECT_EQ(s.grdspeedavg, (105 * 60 + 94 * 50) / 110);
    // The planner's own triangle gives other figures for the same flight.
    EXPECT_NE(planner.log.groundspeed[0], s.groundspeed[0]);
    EXPECT_EQ(planner.log.cruise_tas, s.cruise_tas);
}

// A crosswind over the airspeed leaves no heading: the segment's course error.
TEST(ExactTriangleCalc, NoHeadingHoldsTheCourse) {
    FlightInputs in = crosswind_flight(WindTriangle::exact);
    in.segment[1].wind_spd = 150;
    in.segment[1].wind_dir = 180;
    const CalcResult r = calc_flight(in);
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0].fault, CalcFault::course_err);
    EXPECT_EQ(r.faults[0].segment, 1);
}

}  // namespace
