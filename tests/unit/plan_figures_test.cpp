// corvalo-plan's own arithmetic on hand-made log figures: the fuel plan, the
// times of arrival, and the CSV and JSON read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plan/arrival_times.h"
#include "plan/csv_writer.h"
#include "plan/figures.h"
#include "plan/fuel_plan.h"
#include "plan/json_writer.h"
#include "support/sample_flights.h"

namespace {

// The three-leg sample flight with its leg times and climb: legs of 23.5,
// 15.9 and 13.4 minutes (52.8 in all, 52 whole) and a climb of 6.7 minutes;
// fuel 3.6, 2.5 and 2.0 on the legs, 8.75 in all, so 0.65 for the climb, at
// 9.26 an hour.
FlightState three_legs() {
    FlightState s{};
    three_leg_flight(s);
    s.n = 3;
    s.legtime[0] = 23.5f;
    s.legtime[1] = 15.9f;
    s.legtime[2] = 13.4f;
    s.totaltime = 52.8f;
    s.climb_time = 6.7f;
    s.totalminutes = 52 + 6.7f;  // as the log leaves it: the climb added to the legs' whole minutes
    return s;
}

// Worked by hand: 40 at start, 1 for taxi, 0.65 of climb, then the legs.
TEST(FuelPlan, ThreeLegsByHand) {
    const FlightState s = three_legs();
    const plan::FuelPlan p = plan::fuel_plan(s, {40.0, 1.0, 30});
    EXPECT_NEAR(p.climb, 0.65, 1e-5);
    EXPECT_NEAR(p.trip, 8.75, 1e-5);
    ASSERT_EQ(p.remaining.size(), 3u);
    EXPECT_NEAR(p.remaining[0], 40 - 1 - 0.65 - 3.6, 1e-5);  // 34.75
    EXPECT_NEAR(p.remaining[1], 32.25, 1e-5);
    // At the destination: start - taxi - the log's total, exactly.
    EXPECT_EQ(p.remaining[2], 40.0 - 1.0 - static_cast<double>(s.totalfuel));
    EXPECT_NEAR(p.reserve, 4.63, 1e-9);        // 30 min at 9.26
    EXPECT_NEAR(p.extra, 30.25 - 4.63, 1e-5);  // 25.62
    EXPECT_NEAR(p.endurance_min, 39 / 9.26 * 60, 1e-9);
    EXPECT_EQ(plan::duration_text(p.endurance_min), "4:12");
    EXPECT_FALSE(p.short_leg);
}

// The first leg that ends below the reserve is named; the fuel may run out.
TEST(FuelPlan, ReserveNotCovered) {
    const FlightState s = three_legs();
    struct Case {
        double start, reserve_min;
        int short_leg;  // -1: covered
    };
    // 11 - 0.65 - 3.6 - 2.5 - 2.0 = 2.25 at the end of 12; the reserve 4.63 at 30 min.
    for (const Case& c : {Case{15, 30, -1},  // 5.25 left at the end: covered
                          Case{14, 30, 2},   // 4.25 left at the end
                          Case{12, 30, 1},   // 4.25 after the second leg
                          Case{12, 20, 2},   // 3.09 of reserve, 2.25 left at the end
                          Case{9, 45, 0},    // 3.75 after the first leg against 6.95
                          Case{5, 0, 0}}) {  // dry on the first leg
        const plan::FuelPlan p = plan::fuel_plan(s, {c.start, 1.0, c.reserve_min});
        EXPECT_EQ(p.short_leg.value_or(-1), c.short_leg) << c.start << " " << c.reserve_min;
    }
}

TEST(ArrivalTimes, FromTheLegTimesWithTheClimbOnce) {
    const FlightState s = three_legs();
    // The legs' whole minutes and then the climb, as the log's total: 23 +
    // 6.7 = 29.7; 39 + 6.7 = 45.7; 52 + 6.7 = 58.7, the total the log shows
    // (0:58).
    EXPECT_EQ(plan::arrival_times(s, 14 * 60), (std::vector<int>{869, 885, 898}));
    EXPECT_EQ(14 * 60 + plan::shown_total_minutes(s), 898);
    EXPECT_EQ(plan::clock_text(898), "14:58Z");
    EXPECT_EQ(plan::clock_text(23 * 60 + 30 + 45), "00:15Z+1");
    int m = 0;
    EXPECT_TRUE(plan::parse_departure("09:05", &m));
    EXPECT_EQ(m, 545);
    for (const char* bad : {"9:05", "24:00", "12:60", "12.30", "", "12:301"})
        EXPECT_FALSE(plan::parse_departure(bad, &m)) << bad;
}

plan::FlightPlan sample_plan() {
    plan::FlightPlan p;
    p.log = three_legs();
    // A name with the characters CSV must quote.
    std::strcpy(p.log.segment[1].name, "DPA, \"RFD\"");
    p.in.source = "KJOT";
    p.in.fuel = {40.0, 1.0, 30};
    p.in.departure = 14 * 60;
    p.fuel = plan::fuel_plan(p.log, p.in.fuel);
    p.arrivals = plan::arrival_times(p.log, *p.in.departure);
    return p;
}

// RFC 4180 read back: fields split on commas outside quotes, "" a quote.
std::vector<std::vector<std::string>> read_csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = rows.back().back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else {
            field += c;
        }
    }
    EXPECT_EQ(rows.back(), std::vector<std::string>(1)) << "the last row ends in CR LF";
    rows.pop_back();
    return rows;
}

TEST(PlanWriters, CsvReadsBack) {
    const auto rows = read_csv(plan::csv_text(sample_plan()));
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& r : rows) EXPECT_EQ(r.size(), 12u);
    EXPECT_EQ(rows[0][0], "leg");
    EXPECT_EQ(rows[0][11], "fuel_remaining_gal");
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "KJOT TO DPA", "90", "090@10", "0", "90",
                                                 "40", "102", "0:23", "14:29Z", "3.6", "34.7"}));
    EXPECT_EQ(rows[2][1], "DPA, \"RFD\"");
    EXPECT_EQ(rows[3][9], "14:58Z");
    EXPECT_EQ(rows[4], (std::vector<std::string>{"total", "", "", "", "", "", "100", "108", "0:58",
                                                 "14:58Z", "8.7", "30.2"}));
}

TEST(PlanWriters, JsonReadsBack) {
    const nlohmann::json j = nlohmann::json::parse(plan::json_text(sample_plan()));
    EXPECT_EQ(j["inputs"]["source"], "KJOT");
    EXPECT_EQ(j["inputs"]["departure_utc"], "14:00Z");
    ASSERT_EQ(j["legs"].size(), 3u);
    const auto& leg = j["legs"][1];
    EXPECT_EQ(leg["leg"], 2);
    EXPECT_EQ(leg["segment"], "DPA, \"RFD\"");
    EXPECT_EQ(leg["distance_nm"], 35);
    EXPECT_EQ(leg["groundspeed_kt"], 132);
    EXPECT_DOUBLE_EQ(leg["fuel_remaining_gal"].get<double>(), 32.25);
    EXPECT_EQ(leg["arrival_utc"], "14:45Z");
    EXPECT_EQ(j["totals"]["distance_nm"], 100);
    EXPECT_EQ(j["totals"]["time_min"], 58);
    EXPECT_DOUBLE_EQ(j["fuel_plan"]["reserve_gal"].get<double>(), 4.63);
    EXPECT_DOUBLE_EQ(j["fuel_plan"]["climb_gal"].get<double>(), 0.65);
    EXPECT_EQ(j["fuel_plan"]["reserve_covered"], true);
    EXPECT_EQ(j["cruise"]["default_data"], true);
    EXPECT_EQ(j["cruise"]["power_percent"], 65);  // of the default record
    EXPECT_DOUBLE_EQ(j["climb"]["distance_nm"].get<double>(), 7.6);
}

// Bytes that are not UTF-8 in a name from a file are replaced, not thrown over.
TEST(PlanWriters, JsonOfANameThatIsNotUtf8) {
    plan::FlightPlan p = sample_plan();
    p.log.segment[0].name[0] = static_cast<char>(0xE9);
    const nlohmann::json j = nlohmann::json::parse(plan::json_text(p));
    EXPECT_EQ(j["legs"][0]["segment"], "\xEF\xBF\xBDJOT TO DPA");
}

}  // namespace
