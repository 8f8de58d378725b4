// The importer's side of the forecast grid's winds: the options that go
// together, the departure time's form, and the lines the table gives the
// forecast.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "command_lines.h"
#include "importer/options.h"
#include "importer/table.h"
#include "route/grib_file.h"
#include "route/import_values.h"

namespace {

TEST(ImportWindsGrib, OptionsComeTogether) {
    const CommandLine cases[] = {
        {{"--winds-grib", "gfs.grib2", "--altitude", "7500", "r.gpx", "K"},
         importer::Parsed::run,
         ""},
        {{"--winds-grib=gfs.grib2", "--altitude=7500", "--time=2026-02-28T23:59Z", "--dry-run",
          "r.gpx"},
         importer::Parsed::run,
         ""},
        {{"--winds-grib", "gfs.grib2", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--winds-grib needs --altitude"},
        {{"--winds-grib", "gfs.grib2", "--altitude", "7500", "--wind", "270@10", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--wind and --winds-grib both give the wind"},
        {{"--winds-grib", "gfs.grib2", "--winds-aloft", "fd.txt", "--station", "BFF", "--altitude",
          "7500", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--winds-aloft and --winds-grib both give the wind"},
        {{"--winds-grib", "gfs.grib2", "--station", "BFF", "--altitude", "7500", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--station belongs to --winds-aloft"},
        {{"--time", "2026-06-01T12:00Z", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--time belongs to --winds-grib"},
        {{"--winds-grib", "", "r.gpx", "K"}, importer::Parsed::usage_error, "--winds-grib needs"},
    };
    for (const CommandLine& c : cases) expect_parsed_as_told(c);
    importer::Options o;
    std::string error;
    const char* argv[] = {"corvalo-import", "--winds-grib", "gfs.grib2", "--altitude",
                          "7500",           "r.gpx",        "K"};
    ASSERT_EQ(importer::parse_options(7, argv, &o, &error), importer::Parsed::run);
    EXPECT_EQ(o.winds_grib, "gfs.grib2");
    EXPECT_EQ(o.altitude, 7500);
    // Now by default: a departure within the last minute or so.
    ASSERT_TRUE(o.time.has_value());
    EXPECT_NEAR(static_cast<double>(*o.time), static_cast<double>(std::time(nullptr) / 60), 2);
}

TEST(ImportWindsGrib, TheDepartureIsAMinuteOfTheCalendarInUtc) {
    struct Case {
        const char* text;
        bool ok;
        int64_t minutes;
    } const cases[] = {
        {"2011-01-15T12:00Z", true, route::utc_minutes(2011, 1, 15, 12, 0)},
        {"2028-02-29T23:59Z", true, route::utc_minutes(2028, 2, 29, 23, 59)},
        {"2027-02-29T12:00Z", false, 0},  // no such day
        {"2026-06-01T24:00Z", false, 0},
        {"2026-06-01T12:60Z", false, 0},
        {"2026-06-01T12:00", false, 0},  // UTC must be said
        {"2026-06-01 12:00Z", false, 0},
        {"2026-06-01T1200Z", false, 0},
        {"2026-6-1T12:00Z", false, 0},
    };
    for (const Case& c : cases) {
        int64_t m = -1;
        EXPECT_EQ(route::parse_time(c.text, &m), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m, c.minutes) << c.text;
        }
    }
}

route::Leg leg_of(double nm) {
    route::Leg leg;
    leg.geometry.distance_nm = nm;
    return leg;
}

TEST(ImportWindsGrib, TableLinesForTheForecast) {
    const int64_t t12 = route::utc_minutes(2011, 1, 15, 12, 0);
    route::GribWinds w;
    w.centre = "kwbc";
    w.centre_name = "US National Weather Service - NCEP";
    w.runs = {route::utc_minutes(2011, 1, 10, 12, 0)};
    w.valid = {t12};
    // The route's temperature weighs the legs by their lengths: (-2 * 10 +
    // -8 * 30) / 40 = -6.5, which rounds to -7 C = 19 F.
    w.legs.resize(2);
    w.legs[0].temperature = -2;
    w.legs[1].temperature = -8;
    const std::vector<route::Leg> legs = {leg_of(10), leg_of(30)};
    EXPECT_EQ(importer::winds_grib_notes("gfs.grib2", w, 7500, t12, legs),
              (std::vector<std::string>{
                  "winds from gfs.grib2 at 7500 ft: kwbc (US National Weather Service - NCEP), "
                  "run 2011-01-10 12:00Z, valid 2011-01-15 12:00Z",
                  "  -7 C = 19 F: choose cruise temperature 20 on the Performance Data form"}));

    // Between two validity times, from two runs.
    route::GribWinds two = w;
    two.valid = {t12, t12 + 180};
    two.runs.push_back(route::utc_minutes(2011, 1, 11, 0, 0));
    EXPECT_EQ(importer::winds_grib_notes("gfs.grib2", two, 7500, t12 + 90, legs).front(),
              "winds from gfs.grib2 at 7500 ft: kwbc (US National Weather Service - NCEP), runs "
              "2011-01-10 12:00Z and 2011-01-11 00:00Z, valid 2011-01-15 12:00Z and 2011-01-15 "
              "15:00Z, interpolated to 2011-01-15 13:30Z");

    // Up to 3 hours past the file's last time, whose fields are used; a
    // centre ecCodes does not describe, with bytes no terminal should see.
    route::GribWinds late = w;
    late.outside = 1;
    late.centre = "\x1b]0;x";
    late.centre_name.clear();
    EXPECT_EQ(importer::winds_grib_notes("gfs.grib2", late, 7500, t12 + 150, legs).front(),
              "winds from gfs.grib2 at 7500 ft: ?]0;x, run 2011-01-10 12:00Z, valid 2011-01-15 "
              "12:00Z (the file's last; departure 2011-01-15 14:30Z)");
    route::GribWinds early = w;
    early.outside = -1;
    EXPECT_NE(importer::winds_grib_notes("gfs.grib2", early, 7500, t12 - 60, legs)
                  .front()
                  .find("valid 2011-01-15 12:00Z (the file's first; departure 2011-01-15 11:00Z)"),
              std::string::npos);
}

}  // namespace
