// The importer's pure parts: the trip-name rule it shares with Save Trip, its
// option values, and how legs are laid into trips.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command_lines.h"
#include "importer/options.h"
#include "importer/table.h"
#include "importer/trips.h"
#include "route/import_values.h"
#include "route/route_file.h"
#include "trip/trip_store.h"

namespace {

TEST(TripNameRule, SaveTripsRuleForANameFromAnywhere) {
    struct Case {
        const char* typed;
        const char* name;  // "" when refused
    } const cases[] = {
        {"kjot", "KJOT"},   {"KJOT  ", "KJOT"}, {"a1-b_2", "A1-B_2"}, {"SIXSIX", "SIXSIX"},
        {"seven77", ""},    {"", ""},           {"   ", ""},          {".hid", ""},
        {"a/b", ""},        {"a\\b", ""},       {"tab\t", ""},        {"\xC3\xA9t\xC3\xA9", ""},
        {" lead", " LEAD"},  // the field keeps a leading blank, and so does the rule
    };
    for (const auto& c : cases) EXPECT_EQ(normal_trip_name(c.typed), c.name) << c.typed;
}

TEST(ImportOptions, ValuesOfVariationWindAndDate) {
    struct Var {
        const char* text;
        bool ok;
        double value;
    } const vars[] = {{"4W", true, -4},   {"12.5E", true, 12.5}, {"-3.25", true, -3.25},
                      {"+7", true, 7},    {"0", true, 0},        {"4w", true, -4},
                      {"-4W", false, 0},  {"W", false, 0},       {"", false, 0},
                      {"181E", false, 0}, {"4 W", false, 0},     {"nanE", false, 0}};
    for (const auto& v : vars) {
        double got = 99;
        EXPECT_EQ(route::parse_variation(v.text, &got), v.ok) << v.text;
        if (v.ok) {
            EXPECT_EQ(got, v.value) << v.text;
        }
    }
    struct Wind {
        const char* text;
        bool ok;
        double dir, speed;
    } const winds[] = {{"270@15", true, 270, 15}, {"000@0", true, 0, 0},    {"360@5", true, 360, 5},
                       {"5@120", true, 5, 120},   {"361@5", false, 0, 0},   {"270@", false, 0, 0},
                       {"@15", false, 0, 0},      {"270/15", false, 0, 0},  {"270@-5", false, 0, 0},
                       {"2700@5", false, 0, 0},   {"270@1000", false, 0, 0}};
    for (const auto& w : winds) {
        route::TrueWind got;
        EXPECT_EQ(route::parse_wind(w.text, &got), w.ok) << w.text;
        if (w.ok) {
            EXPECT_EQ(got.direction, w.dir) << w.text;
            EXPECT_EQ(got.speed, w.speed) << w.text;
        }
    }
    double y = 0;
    EXPECT_TRUE(route::parse_date("2025-01-01", &y));
    EXPECT_EQ(y, 2025.0);
    for (const char* bad : {"2025-1-1", "2025-02-30", "20250101", "2025-01-01x", "yyyy-mm-dd"})
        EXPECT_FALSE(route::parse_date(bad, &y)) << bad;
}

TEST(ImportOptions, CommandLines) {
    const CommandLine cases[] = {
        {{"r.gpx", "KJOT"}, importer::Parsed::run, ""},
        {{"--dry-run", "r.gpx"}, importer::Parsed::run, ""},
        {{"--wind=270@15", "--date", "2026-03-01", "r.gpx", "KJOT"}, importer::Parsed::run, ""},
        {{"r.gpx"}, importer::Parsed::usage_error, "no TRIPNAME given"},
        {{}, importer::Parsed::usage_error, "no ROUTE-FILE given"},
        {{"a", "b", "c"}, importer::Parsed::usage_error, "too many arguments"},
        {{"--wind"}, importer::Parsed::usage_error, "option --wind needs a value"},
        {{"--force=yes", "a", "b"}, importer::Parsed::usage_error, "option --force takes no value"},
        {{"--date", "tomorrow", "a", "b"}, importer::Parsed::usage_error, "--date 'tomorrow'"},
        {{"-x", "a", "b"}, importer::Parsed::usage_error, "unrecognised option '-x'"},
        {{"--", "--force", "b"}, importer::Parsed::run, ""},
        {{"a", "--help"}, importer::Parsed::help, ""},
        {{"--version"}, importer::Parsed::version, ""},
    };
    for (const CommandLine& c : cases) expect_parsed_as_told(c);
}

TEST(PlanTrips, EightLegsATripNineTripsAtMost) {
    struct Case {
        std::size_t legs;
        bool split;
        const char* name;
        std::vector<std::string> names;
        std::vector<std::size_t> sizes;
        const char* error;
    } const cases[] = {
        {8, false, "KJOT", {"KJOT"}, {8}, ""},
        {3, true, "SIXSIX", {"SIXSIX"}, {3}, ""},
        {9, false, "KJOT", {}, {}, "the route has 9 legs and a trip holds 8"},
        {9, true, "KJOT", {"KJOT1", "KJOT2"}, {8, 1}, ""},
        {72,
         true,
         "AB",
         {"AB1", "AB2", "AB3", "AB4", "AB5", "AB6", "AB7", "AB8", "AB9"},
         {8, 8, 8, 8, 8, 8, 8, 8, 8},
         ""},
        {73, true, "AB", {}, {}, "the route has 73 legs; nine trips hold at most 72"},
        // The name too long for the parts is said in the first refusal.
        {17, true, "SIXSIX", {}, {}, "a route split into trips needs a TRIPNAME of at most 5"},
        {17,
         false,
         "SIXSIX",
         {},
         {},
         "the route has 17 legs and a trip holds 8; --split writes it as several trips, with a "
         "TRIPNAME of at most 5 characters, to leave room for each trip's number"},
        // Beyond what a split holds, --split is no help.
        {73, false, "AB", {}, {}, "the route has 73 legs; nine trips hold at most 72"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legs);
        std::string error;
        const auto trips = importer::plan_trips(c.name, c.legs, c.split, &error);
        std::vector<std::string> names;
        std::vector<std::size_t> sizes;
        std::size_t next = 0;
        for (const auto& t : trips) {
            names.push_back(t.name);
            sizes.push_back(t.legs);
            EXPECT_EQ(t.first_leg, next);
            next += t.legs;
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error);
    }
}

// A leg's row is what the worksheet's own fields would save: the name padded
// with blanks to 30 and ended, then the four numbers.
TEST(PlanTrips, RowOfALegAsTheWorksheetSavesIt) {
    route::Leg leg;
    leg.distc = 21;
    leg.magnetic_crs = 360;
    leg.nav_wind = {255, 15};
    unsigned char bytes[kTripRecordSize];
    encode_trip_record(route::trip_row(leg, "KJOT TO KTOK"), bytes);
    const std::string name(reinterpret_cast<const char*>(bytes), 31);
    EXPECT_EQ(name, std::string("KJOT TO KTOK") + std::string(18, ' ') + '\0');
    const unsigned char numbers[] = {21, 0, 0x68, 1, 255, 0, 15, 0};
    EXPECT_EQ(std::memcmp(bytes + 31, numbers, sizeof numbers), 0);
}

// The departure and arrival elevations come from the route's ends, in whole
// feet, whatever lies between; a file that gives neither gets no line.
TEST(ImportTable, ElevationsOfTheRoutesEnds) {
    const auto point = [](const char* name, std::optional<double> feet) {
        route::Waypoint w;
        w.name = name;
        w.elevation_ft = feet;
        return w;
    };
    const std::string advice =
        "  type them as the departure and arrival elevations of the Performance Data form";
    struct Case {
        std::vector<route::Waypoint> points;
        std::vector<std::string> lines;
    } const cases[] = {
        {{point("KSEA", 432.5), point("BTG", 6000), point("KPDX", 30.6)},
         {"elevations from the file: departure 433 ft (KSEA), arrival 31 ft (KPDX)", advice}},
        {{point("", -9.8), point("LOW", std::nullopt)},
         {"elevations from the file: departure -10 ft (WP1), arrival not in the file (LOW)",
          advice}},
        {{point("A", std::nullopt), point("B", 1000), point("C", std::nullopt)}, {}},
    };
    for (const auto& c : cases) {
        route::Route r;
        r.points = c.points;
        EXPECT_EQ(importer::elevations_note(r), c.lines);
    }
}

}  // namespace
