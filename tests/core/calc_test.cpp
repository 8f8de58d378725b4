#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "calc_faults.h"
#include "core/flight_calc.h"
#include "core_fixture.h"

namespace {

using Calls = std::vector<std::string>;

struct Seg {
    int16_t distc, crs, wind_dir, wind_spd;
};

// A CESSNA 172 at 2300 rpm and 3000 ft, 80 °F at a 500 ft departure, 60 °F
// at cruise, standard altimeter, arriving at 1000 ft. Every record of its
// N, A and B files is the same usable one; the D file holds another.
class Calculation : public CoreTest {
   public:
    Calculation() {
        in.num1 = 2;  // "CESSNA 172"
        in.depart_elev = 500;
        in.arriv_elev = 1000;
        write_aircraft(110, 8.5, 700);
    }

    void write_aircraft(int16_t tas, double fc, int16_t rc) {
        for (const char* f : {"n172pf.dat", "a172pf.dat", "b172pf.dat"})
            write_data_file(f, 108, make_record(tas, fc, rc, 70, 65));
        write_data_file("c172d.dat", 11, make_record(95, 7.0, 600, 66, 60));
    }

    void route(std::initializer_list<Seg> segs) {
        int i = 0;
        for (const Seg& s : segs) {
            std::snprintf(in.segment[i].name, sizeof in.segment[i].name, "LEG %d", i + 1);
            in.segment[i].distc = s.distc;
            in.segment[i].magnetic_crs = s.crs;
            in.segment[i].wind_dir = s.wind_dir;
            in.segment[i].wind_spd = s.wind_spd;
            ++i;
        }
    }

    // The faults of a calculation of `in`; its log is in `fs`.
    Calls calc() {
        result = calc_flight(in);
        fs = result.log;
        return fault_calls(result);
    }

    static constexpr int kCruise7000 = 6;  // position of "7000" in `cruise_alt`
    const Calls drawn{};                   // a whole log, no fault
    FlightInputs in;
    CalcResult result;
};

TEST_F(Calculation, ThreeSegmentLog) {
    route({{40, 360, 360, 20}, {30, 90, 180, 20}, {20, 360, 180, 20}});
    ASSERT_EQ(calc(), drawn);
    EXPECT_EQ(fs.r, 0);
    EXPECT_EQ(fs.calcounter, 1);

    EXPECT_EQ(fs.pressure_alt_takeoff, 499);
    EXPECT_EQ(fs.takeoff_stand_temp, 15);
    EXPECT_EQ(fs.temp_difference_takeoff, 11);
    EXPECT_EQ(fs.takeoff_density_alt, 1831);
    EXPECT_EQ(fs.new_depart_elev, 2000);
    EXPECT_EQ(fs.pressure_alt_cruise, 3000);
    EXPECT_EQ(fs.cruise_stand_temp, 9);
    EXPECT_EQ(fs.temp_difference_cruise, 6);
    EXPECT_EQ(fs.cruise_density_alt, 3726);
    EXPECT_STREQ(fs.takeoffile, "n172pf.dat");
    EXPECT_STREQ(fs.current_file, "n172pf.dat");
    EXPECT_EQ(fs.record_normal, 14);
    EXPECT_EQ(fs.depart_rc, 700);
    EXPECT_EQ(fs.depart_cs, 70);
    EXPECT_EQ(fs.cruise_tas, 110);
    EXPECT_EQ(fs.climbdefault, 0);
    EXPECT_EQ(fs.d, 0);

    EXPECT_EQ(fs.n, 3);
    const int16_t gs[] = {90, 109, 130}, wc[] = {0, 9, 0}, mh[] = {360, 99, 360};
    const int16_t rd[] = {50, 20, 0};
    const float legtime[] = {26.66667f, 16.51376f, 9.230769f};
    const float legminutes[] = {26, 16, 9}, rem_minutes[] = {25, 9, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fs.groundspeed[i], gs[i]) << i;
        EXPECT_EQ(fs.correction[i], wc[i]) << i;
        EXPECT_EQ(fs.course[i], mh[i]) << i;
        EXPECT_NEAR(fs.legtime[i], legtime[i], 1e-4) << i;
        EXPECT_NEAR(fs.legfuel[i], legtime[i] / 60 * 8.5, 1e-4) << i;
        EXPECT_EQ(fs.leghours[i], 0) << i;
        EXPECT_EQ(fs.legminutes[i], legminutes[i]) << i;
        EXPECT_EQ(fs.rem_distc[i], rd[i]) << i;
        EXPECT_EQ(fs.rem_hours[i], 0) << i;
        EXPECT_EQ(fs.rem_minutes[i], rem_minutes[i]) << i;
    }
    EXPECT_EQ(fs.totaldistance, 90);
    EXPECT_EQ(fs.totlmoment, 90 * 40 + 109 * 30 + 130 * 20);
    EXPECT_EQ(fs.grdspeedavg, 105);
    EXPECT_NEAR(fs.totaltime, 52.41120f, 1e-4);
    EXPECT_FLOAT_EQ(fs.milpermin_c, 1);
    EXPECT_FLOAT_EQ(fs.climb_alt, 2500);
    EXPECT_NEAR(fs.climb_time, 3.571429f, 1e-5);
    EXPECT_NEAR(fs.climb_distance, 3.571429f, 1e-5);
    EXPECT_FLOAT_EQ(fs.rate, 500);
    EXPECT_FLOAT_EQ(fs.milpermin_d, 2);
    EXPECT_FLOAT_EQ(fs.descent_distance, 8);
    EXPECT_NEAR(fs.totalhours, 0.8735199f, 1e-5);
    EXPECT_NEAR(fs.totalminutes, 55.57143f, 1e-4);
    EXPECT_NEAR(fs.totalfuel, 7.424920f + 0.5059524f, 1e-4);
}

TEST_F(Calculation, TheSameInputsGiveTheSameLog) {
    route({{40, 360, 360, 20}, {30, 90, 180, 20}});
    const CalcResult first = calc_flight(in), second = calc_flight(in);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(std::memcmp(&first.log, &second.log, sizeof first.log), 0);
}

// Climb from 1000 to 7000 ft at 700 ft/min; the first leg's ground speed
// gives the whole miles per minute, the last leg's (130 kt) the descent.
TEST_F(Calculation, ClimbAndDescentByWholeMilesPerMinute) {
    const struct {
        int16_t first_gs;
        float milpermin_c, climb_distance;
    } cases[] = {
        {119, 1, 8.571429f}, {120, 2, 17.14286f}, {179, 2, 17.14286f}, {180, 3, 25.71429f}};
    write_aircraft(130, 9.0, 700);
    in.num4 = kCruise7000;
    in.depart_elev = 1000;
    for (const auto& c : cases) {
        // A headwind for the slower cases, a tailwind for the faster ones.
        const bool ahead = c.first_gs < 130;
        const auto wind = static_cast<int16_t>(ahead ? 130 - c.first_gs : c.first_gs - 130);
        route({{100, 360, static_cast<int16_t>(ahead ? 360 : 180), wind}, {100, 90, 90, 0}});
        ASSERT_EQ(calc(), drawn) << c.first_gs;
        EXPECT_EQ(fs.groundspeed[0], c.first_gs);
        EXPECT_FLOAT_EQ(fs.milpermin_c, c.milpermin_c);
        EXPECT_NEAR(fs.climb_distance, c.climb_distance, 1e-4);
        EXPECT_FLOAT_EQ(fs.climb_alt, 6000);
        EXPECT_NEAR(fs.climb_time, 8.571429f, 1e-5);
        EXPECT_FLOAT_EQ(fs.descent_distance, 24);
        // The climb burns the climb minutes at cruise fuel flow.
        EXPECT_NEAR(fs.totalfuel - fs.legfuel[0] - fs.legfuel[1], 8.571429 * 9.0 / 60, 1e-4);
    }
}

// At 3 miles a minute the climb and descent distances that come out whole
// stay whole: 10500 ft at 500 ft/min is 63 NM, and 1100 ft at 110 ft/min 30 NM.
TEST_F(Calculation, ClimbAndDescentAtThreeMilesAMinuteStayWhole) {
    write_aircraft(190, 9.0, 110);
    in.num4 = 11;  // "12000"
    in.depart_elev = 10900;
    in.arriv_elev = 1500;
    route({{200, 90, 90, 0}});
    ASSERT_EQ(calc(), drawn);
    EXPECT_EQ(fs.milpermin_c, 3);
    EXPECT_EQ(static_cast<int>(fs.climb_distance), 30);
    EXPECT_EQ(static_cast<int>(fs.descent_distance), 63);
}

TEST_F(Calculation, TotalTimeCarriesTheClimbIntoTheHours) {
    write_aircraft(120, 9.0, 700);
    in.num4 = kCruise7000;
    in.depart_elev = 1000;
    route({{110, 90, 90, 0}});  // 55 minutes at 120 kt
    ASSERT_EQ(calc(), drawn);
    EXPECT_FLOAT_EQ(fs.totaltime, 55);
    EXPECT_NEAR(fs.totalhours, 55.0f / 60 + 1, 1e-5);
    EXPECT_NEAR(fs.totalminutes, 3.571429f, 1e-4);
    // Remaining times leave the climb out: nothing is left after the one leg.
    EXPECT_EQ(fs.rem_minutes[0], 0);
    EXPECT_EQ(fs.rem_distc[0], 0);
}

TEST_F(Calculation, AverageGroundSpeedIsWeightedByDistance) {
    write_aircraft(125, 9.0, 700);
    route({{60, 360, 360, 25}, {30, 360, 180, 25}});  // 100 kt, then 150 kt
    ASSERT_EQ(calc(), drawn);
    EXPECT_EQ(fs.groundspeed[0], 100);
    EXPECT_EQ(fs.groundspeed[1], 150);
    EXPECT_EQ(fs.grdspeedavg, 116);
    EXPECT_EQ(fs.rem_distc[0], 30);
    EXPECT_NEAR(fs.rem_minutes[0], 12, 1e-6);
}

TEST_F(Calculation, DefaultRecordsAreUsedAndFlagged) {
    write_data_file("n172pf.dat", 108, make_record(250, 8.0, 700, 70),
                    {{5, make_record(50, 8.0, 900, 71)}, {14, make_record(251, 8.0, 900, 71)}});
    route({{100, 90, 90, 0}});
    ASSERT_EQ(calc(), drawn);
    EXPECT_EQ(fs.climbdefault, 1);
    EXPECT_EQ(fs.depart_rc, 600);
    EXPECT_EQ(fs.d, 1);
    EXPECT_EQ(fs.cruise_tas, 95);
    EXPECT_DOUBLE_EQ(fs.cruise_fc, 7.0);
    EXPECT_EQ(fs.cruise_bhp, 60);
}

struct FailureCase {
    const char* name;
    std::function<void(Calculation&)> setup;
    Calls reports;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class Failures : public Calculation, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, ReportsInOrderAndDrawsNothing) {
    const FailureCase& c = GetParam();
    route({{100, 90, 90, 0}, {100, 180, 90, 10}});
    c.setup(*this);
    EXPECT_EQ(calc(), c.reports);
    EXPECT_EQ(fs.r, 1);
    EXPECT_EQ(fs.calcounter, 1);  // printing is allowed after a failed calculation
}

const FailureCase failure_cases[] = {
    {"NoManifoldPressureAllowed",
     [](Calculation& t) { t.in.num3 = 13; },  // "28" for a 172
     {"no_airp", "status:can't open high performance takeoff file", "file_error"}},
    {"ManifoldPressureRequired",
     [](Calculation& t) { t.in.num1 = 20; },  // BONANZA A36, "0"
     {"no_mp", "status:can't open normal takeoff file", "file_error"}},
    {"NoDataFiles",
     [](Calculation&) { std::remove("n172pf.dat"); },
     {"status:can't open normal takeoff file", "file_error"}},
    {"NoDefaultFile",
     [](Calculation&) { std::remove("c172d.dat"); },
     {"status:can't open default file", "file_error"}},
    {"NoCruiseFile",
     [](Calculation& t) {
         t.in.num6 = 15;  // 120 °F at cruise: the A file
         std::remove("a172pf.dat");
     },
     {"status:can't open Normal Cruise file", "file_error"}},
    {"NothingEntered",
     [](Calculation& t) {
         t.route({{0, 0, 0, 0}, {0, 0, 0, 0}});
     },
     {"no_data"}},
    {"SkippedSegment",
     [](Calculation& t) {
         t.route({{100, 90, 90, 0}, {0, 0, 0, 0}, {100, 90, 90, 0}});
     },
     {"no_data"}},
    {"CourseWithoutDistance",
     [](Calculation& t) {
         t.route({{100, 90, 90, 0}, {0, 90, 0, 0}, {100, 90, 90, 0}});
     },
     {"BadMilage"}},
    {"FirstDistanceNegative",
     [](Calculation& t) {
         t.route({{-5, 0, 0, 0}, {0, 0, 0, 0}});
     },
     {"no_data"}},
    {"TwoBadCourses",
     [](Calculation& t) {
         t.route({{100, 361, 90, 0}, {100, 90, 400, 10}, {100, 90, 90, 0}});
     },
     {"course_err", "course_err"}},
    {"BadCourseThenAltitude",
     [](Calculation& t) {
         t.route({{3, 0, 90, 0}, {3, 90, 90, -1}});
     },
     {"course_err", "course_err", "AltitudeError"}},
    {"RouteTooShortForTheClimb",
     [](Calculation& t) {
         t.write_aircraft(130, 9.0, 700);
         t.in.num4 = Calculation::kCruise7000;
         t.in.depart_elev = 1000;
         t.route({{15, 360, 360, 11}, {15, 90, 90, 0}});  // 8.571 + 24 NM over 30
     },
     {"AltitudeError"}},
    {"AirportAboveCruise",
     [](Calculation& t) {
         t.in.num4 = Calculation::kCruise7000;
         t.in.depart_elev = 8000;
     },
     {"ElevationError"}},
};

INSTANTIATE_TEST_SUITE_P(Table, Failures, ::testing::ValuesIn(failure_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// A calculation starts from nothing: the faults after a manifold-pressure
// fault are the same whatever was calculated before.
TEST_F(Calculation, ManifoldPressureFaultDoesNotDependOnAnEarlierLog) {
    route({{100, 90, 90, 0}});
    ASSERT_EQ(calc(), drawn);
    in.num3 = 13;  // 28 inHg, which a 172 does not have
    EXPECT_EQ(calc(),
              (Calls{"no_airp", "status:can't open high performance takeoff file", "file_error"}));
    EXPECT_STREQ(fs.n_file, "");
    EXPECT_EQ(fs.r, 1);
}

TEST_F(Calculation, RouteEndsAtTheFirstSegmentWithoutDistance) {
    route({{100, 90, 90, 0}, {0, 0, 0, 0}, {100, 0, 90, 0}, {100, 90, 90, 0}});
    ASSERT_EQ(calc(), drawn);
    EXPECT_EQ(fs.n, 1);
    EXPECT_EQ(fs.totaldistance, 100);
}

TEST_F(Calculation, EightSegmentsAndNoMore) {
    for (nav& s : in.segment) {
        s.distc = 50;
        s.magnetic_crs = 90;
    }
    ASSERT_EQ(calc(), drawn);
    EXPECT_EQ(fs.n, 8);
    EXPECT_EQ(fs.totaldistance, 400);
}

// A wind as strong as the airspeed from ahead leaves no headway: the segment
// gets one course/wind report (also when its course is bad as well), no
// heading or correction, and the calculation stops after the loop.
TEST_F(Calculation, SegmentWithoutHeadwayIsReportedOnce) {
    route({{100, 360, 360, 110}, {100, 361, 90, 0}, {100, 400, 400, 200}, {100, 90, 90, 0}});
    EXPECT_EQ(calc(), (Calls{"course_err", "course_err", "course_err"}));
    ASSERT_EQ(result.faults.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(result.faults[static_cast<std::size_t>(i)].segment, i);
    EXPECT_EQ(fs.r, 1);
    EXPECT_EQ(fs.groundspeed[0], 0);
    EXPECT_EQ(fs.groundspeed[2], -90);
    EXPECT_EQ(fs.course[0], 0);
    EXPECT_EQ(fs.correction[0], 0);
    EXPECT_EQ(fs.legtime[0], 0);
    EXPECT_EQ(fs.legtime[2], 0);
    EXPECT_GT(fs.legtime[1], 0);  // a bad course alone still gets its leg time
    EXPECT_GT(fs.legtime[3], 0);
    EXPECT_EQ(fs.grdspeedavg, 0);
    EXPECT_EQ(fs.climb_distance, 0);
}

// (A rate of climb of 0 is damaged data: see the data-file fault table.)
TEST_F(Calculation, NoMilesPerMinuteStopsBeforeDividing) {
    const struct {
        const char* what;
        int16_t tas, rc;
        Seg last;
    } cases[] = {
        {"first leg at 59 kt", 59, 700, {100, 90, 90, 0}},
        {"last leg at 50 kt", 110, 700, {100, 90, 90, 60}},
    };
    for (const auto& c : cases) {
        write_aircraft(c.tas, 8.0, c.rc);
        route({{100, 90, 270, 0}, c.last});
        EXPECT_EQ(calc(), Calls{"AltitudeError"}) << c.what;
        EXPECT_EQ(fs.r, 1) << c.what;
        EXPECT_EQ(fs.climb_distance, 0) << c.what;
        EXPECT_TRUE(std::isfinite(fs.totalfuel)) << c.what;
    }
}

// A leg of days (a wind all but stopping the aircraft): the minutes of every
// time shown are still the whole minutes modulo 60.
TEST_F(Calculation, MinutesPastThirtyTwoThousand) {
    // 999 NM at 1 kt between two ordinary legs of 110 kt.
    route({{110, 90, 90, 0}, {999, 90, 90, 109}, {110, 90, 90, 0}});
    ASSERT_EQ(calc(), drawn);
    EXPECT_FLOAT_EQ(fs.legtime[1], 59940);
    EXPECT_EQ(fs.legminutes[1], 0);
    EXPECT_EQ(fs.rem_minutes[0], 0);  // 59940 + 60 minutes still to fly
    EXPECT_EQ(fs.rem_minutes[1], 0);
    // 60 + 59940 + 60 minutes of legs and the climb of 3.57 minutes.
    EXPECT_EQ(static_cast<int>(fs.totalminutes), 3);
}

TEST_F(Calculation, TotalDistanceThatWrapsIsBadMileage) {
    const std::vector<std::vector<int16_t>> routes = {
        {30000, 30000, 5536},   // wraps to exactly 0
        {30000, 30000},         // wraps below 0
        {30000, 30000, 30000},  // wraps round to a positive, wrong total
    };
    for (const auto& r : routes) {
        for (nav& s : in.segment) s = nav{};
        for (std::size_t i = 0; i < r.size(); ++i) {
            in.segment[i].distc = r[i];
            in.segment[i].magnetic_crs = 90;
        }
        EXPECT_EQ(calc(), Calls{"BadMilage"}) << r.size();
        EXPECT_EQ(fs.grdspeedavg, 0);
    }
}

}  // namespace
