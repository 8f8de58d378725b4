// The sample flights over the shipped aircraft data, made through the one
// call alone: the log comes out as CALC shows it (the page laid out by the
// core, row by row), and every fault in the order of its dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc_faults.h"
#include "core/flight_calc.h"
#include "core/log_view.h"
#include "support/route.h"
#include "support/three_legs_log.h"

namespace {

using Calls = std::vector<std::string>;

// Cessna 172, 2400 rpm, 5000 ft, 60 °F at departure and 40 °F at cruise,
// both airports at 1000 ft, standard altimeter: the planner's complete flight.
FlightInputs complete_flight(const std::vector<Leg>& legs = kThreeLegRoute) {
    FlightInputs in;
    in.num1 = 2;  // CESSNA 172
    in.num2 = 5;  // 2400
    in.num3 = 1;  // 0
    in.num4 = 4;  // 5000
    in.num5 = 9;  // 60
    in.num6 = 7;  // 40
    in.depart_elev = 1000;
    in.arriv_elev = 1000;
    set_route(in.segment, legs);
    in.data_dir = CORVALO_RUN_DIR;
    return in;
}

// The Flight Log window's page (50 x 90) as the log is laid on a blank one.
std::vector<std::string> page_of(const FlightState& log) {
    std::vector<std::string> page(50, std::string(90, ' '));
    log_view(log_facts(log), [&](const LogText& t) {
        if (t.row < 0 || t.row >= 50 || t.col < 0 || t.col >= 90) return;
        page[static_cast<std::size_t>(t.row)].replace(
            static_cast<std::size_t>(t.col),
            std::min(t.text.size(), static_cast<std::size_t>(90 - t.col)), t.text);
    });
    return page;
}

void expect_rows(const std::vector<std::string>& page, int first,
                 const std::vector<std::string>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::size_t r = static_cast<std::size_t>(first) + k;
        EXPECT_EQ(page[r].substr(0, rows[k].size()), rows[k]) << "page row " << r;
    }
}

TEST(SampleFlights, ThreeLegsAsTheFlightLogShowsThem) {
    const CalcResult r = calc_flight(complete_flight());
    ASSERT_EQ(fault_calls(r), Calls{});
    EXPECT_EQ(r.log.r, 0);
    EXPECT_EQ(r.log.calcounter, 1);
    const std::vector<std::string> page = page_of(r.log);
    expect_rows(page, kThreeLegsLogFirstRow, kThreeLegsLogRows);
    EXPECT_EQ(page[0].substr(36, 28), std::string(28, ' '));  // the records' own data
    EXPECT_EQ(page[1].substr(36, 25), std::string(25, ' '));
}

// Eight legs, hot enough at 12000 ft for both warnings.
TEST(SampleFlights, EightLegsWithBothWarnings) {
    static const char* const names[8] = {"ONE",  "TWO", "THREE", "FOUR",
                                         "FIVE", "SIX", "SEVEN", "EIGHT"};
    std::vector<Leg> legs;
    for (int i = 0; i < 8; ++i)
        legs.push_back({names[i], 20, static_cast<int16_t>(10 + 40 * i), 0, 0});
    FlightInputs in = complete_flight(legs);
    in.num4 = 11;  // 12000
    in.num5 = 15;  // 120
    in.num6 = 10;  // 70
    in.depart_elev = 0;
    in.arriv_elev = 0;
    const CalcResult r = calc_flight(in);
    ASSERT_EQ(fault_calls(r), Calls{});
    EXPECT_EQ(r.log.n, 8);
    const std::vector<std::string> page = page_of(r.log);
    for (int i = 0; i < 8; ++i) {
        std::string name(names[i]);
        name.resize(8, ' ');
        EXPECT_EQ(page[static_cast<std::size_t>(5 + i)].substr(0, 8), name);
    }
    EXPECT_EQ(page[14].substr(16, 10), "TOTALS ->>");
    EXPECT_EQ(page[14].substr(27, 3), "160");
    EXPECT_EQ(page[4].substr(22, 34), " WARNING: SEE BOTTOM OF THIS PAGE ");
    expect_rows(page, 35,
                {" Don't forget to add ", " WARNING: Performance Data WILL NOT be accurate!",
                 " Due to Extreme Temperature, Flight is NOT recommended!!!",
                 " WARNING: Performance Data WILL NOT be accurate!",
                 " Density Altitude Exceeds Limits of Performance Data"});
}

struct FaultyFlight {
    const char* name;
    void (*change)(FlightInputs&);
    Calls faults;
};
void PrintTo(const FaultyFlight& f, std::ostream* os) {
    *os << f.name;
}

class SampleFaults : public ::testing::TestWithParam<FaultyFlight> {};

TEST_P(SampleFaults, InTheOrderOfTheirDialogs) {
    FlightInputs in = complete_flight();
    GetParam().change(in);
    const CalcResult r = calc_flight(in);
    EXPECT_EQ(fault_calls(r), GetParam().faults);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.log.r, 1);
    EXPECT_EQ(r.log.calcounter, 1);  // PRINT prints what there is
}

const FaultyFlight kFaultyFlights[] = {
    // No data file named yet, so the file error follows the manifold-pressure one.
    {"GaugeButNoPressure",
     [](FlightInputs& in) { in.num1 = 3; },  // CESSNA 172RG, 0 inHg
     {"no_mp", "status:can't open normal takeoff file", "file_error"}},
    {"PressureButNoGauge",
     [](FlightInputs& in) {
         in.num1 = 1;  // CESSNA 152
         in.num3 = 9;  // 23 inHg
     },
     {"no_airp", "status:can't open high performance takeoff file", "file_error"}},
    {"NoDataFiles",
     [](FlightInputs& in) { in.data_dir = "/nonexistent"; },
     {"status:can't open normal takeoff file", "file_error"}},
    {"NothingEntered", [](FlightInputs& in) { set_route(in.segment, {}); }, {"no_data"}},
    {"SkippedSegment",
     [](FlightInputs& in) {
         set_route(in.segment, {{"A", 50, 90, 0, 0}, {"", 0, 0, 0, 0}, {"C", 50, 90, 0, 0}});
     },
     {"no_data"}},
    {"CourseWithoutDistance",
     [](FlightInputs& in) {
         set_route(in.segment, {{"A", 50, 90, 0, 0}, {"B", 0, 90, 0, 0}});
     },
     {"BadMilage"}},
    {"TwoCourseErrorsInOneCalculation",
     [](FlightInputs& in) {
         set_route(in.segment, {{"A", 50, 0, 0, 0}, {"B", 50, 90, 400, 10}, {"C", 50, 90, 0, 0}});
     },
     {"course_err", "course_err"}},
    {"RouteTooShortForTheCruiseAltitude",
     [](FlightInputs& in) {
         set_route(in.segment, {{"A", 10, 90, 0, 0}});
         in.num4 = 11;  // 12000
     },
     {"AltitudeError"}},
    {"ArrivalAboveTheCruiseAltitude",
     [](FlightInputs& in) {
         set_route(in.segment, {{"A", 100, 90, 0, 0}});
         in.arriv_elev = 6000;
     },
     {"ElevationError"}},
};
INSTANTIATE_TEST_SUITE_P(Calc, SampleFaults, ::testing::ValuesIn(kFaultyFlights),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
