// The importer's side of the winds aloft: the three options that go together,
// and the lines the table gives the forecast.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command_lines.h"
#include "importer/options.h"
#include "importer/table.h"
#include "route/route_file.h"

namespace {

TEST(ImportWindsAloft, OptionsComeTogether) {
    const CommandLine cases[] = {
        {{"--winds-aloft", "fd.txt", "--station", "bff", "--altitude", "10500", "r.gpx", "K"},
         importer::Parsed::run,
         ""},
        {{"--winds-aloft=fd.txt", "--station=2XG", "--altitude=0", "--dry-run", "r.gpx"},
         importer::Parsed::run,
         ""},
        {{"--winds-aloft", "fd.txt", "--altitude", "9000", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--winds-aloft needs --station and --altitude"},
        {{"--winds-aloft", "fd.txt", "--station", "BFF", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--winds-aloft needs --station and --altitude"},
        {{"--station", "BFF", "--altitude", "9000", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--station and --altitude belong to --winds-aloft"},
        {{"--wind", "270@10", "--winds-aloft", "fd.txt", "--station", "BFF", "--altitude", "9000",
          "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--wind and --winds-aloft both"},
        {{"--winds-aloft", "", "r.gpx", "K"}, importer::Parsed::usage_error, "--winds-aloft needs"},
        {{"--station", "KBFF", "r.gpx", "K"}, importer::Parsed::usage_error, "--station 'KBFF'"},
        {{"--station", "B-F", "r.gpx", "K"}, importer::Parsed::usage_error, "--station 'B-F'"},
        {{"--altitude", "-500", "r.gpx", "K"}, importer::Parsed::usage_error, "--altitude '-500'"},
        {{"--altitude", "100000", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--altitude '100000'"},
        {{"--altitude", "9000ft", "r.gpx", "K"},
         importer::Parsed::usage_error,
         "--altitude '9000ft'"},
    };
    for (const CommandLine& c : cases) expect_parsed_as_told(c);
    importer::Options o;
    std::string error;
    const char* argv[] = {"corvalo-import", "--winds-aloft", "fd.txt", "--station", "bff",
                          "--altitude",     "10500",         "r.gpx",  "K"};
    ASSERT_EQ(importer::parse_options(9, argv, &o, &error), importer::Parsed::run);
    EXPECT_EQ(o.winds_aloft, "fd.txt");
    EXPECT_EQ(o.station, "bff");
    EXPECT_EQ(o.altitude, 10500);
}

TEST(ImportWindsAloft, TableLinesForTheForecast) {
    struct Case {
        route::WindAloft wind;
        std::vector<std::string> lines;
    } const cases[] = {
        {{"BFF", "VALID 220000Z   FOR USE 2000-0300Z. TEMPS NEG ABV 24000", 10500, 264, 28, false,
          true, -17},
         {"winds aloft from fd.txt, BFF at 10500 ft: 264@28 true, -17 C, on every leg",
          "  VALID 220000Z   FOR USE 2000-0300Z. TEMPS NEG ABV 24000",
          "  -17 C = 1 F: choose cruise temperature 0 on the Performance Data form"}},
        // Calm; a Fahrenheit halfway between two choices takes the warmer.
        {{"DEN", "VALID 221200Z", 6000, 0, 0, false, true, -15},
         {"winds aloft from fd.txt, DEN at 6000 ft: calm, -15 C, on every leg", "  VALID 221200Z",
          "  -15 C = 5 F: choose cruise temperature 10 on the Performance Data form"}},
        // Above zero, and just below 0 F, which is not shown as -0.
        {{"DEN", "VALID 221200Z", 9000, 350, 20, false, true, 15},
         {"winds aloft from fd.txt, DEN at 9000 ft: 350@20 true, +15 C, on every leg",
          "  VALID 221200Z",
          "  +15 C = 59 F: choose cruise temperature 60 on the Performance Data form"}},
        {{"DEN", "VALID 221200Z", 9000, 350, 20, false, true, -18},
         {"winds aloft from fd.txt, DEN at 9000 ft: 350@20 true, -18 C, on every leg",
          "  VALID 221200Z",
          "  -18 C = 0 F: choose cruise temperature 0 on the Performance Data form"}},
        // Beyond the form's list: its end, said to be one.
        {{"BFF", "VALID 221200Z", 34000, 230, 112, false, true, -54},
         {"winds aloft from fd.txt, BFF at 34000 ft: 230@112 true, -54 C, on every leg",
          "  VALID 221200Z", "  -54 C = -65 F: choose cruise temperature -20, the form's coldest"}},
        {{"PSP", "VALID 221200Z", 3000, 300, 10, false, true, 50},
         {"winds aloft from fd.txt, PSP at 3000 ft: 300@10 true, +50 C, on every leg",
          "  VALID 221200Z", "  +50 C = 122 F: choose cruise temperature 120, the form's warmest"}},
        // The code's ceiling, no temperature at 3000 ft, and a bulletin
        // without its VALID line, whose control bytes would reach the terminal.
        {{"ABQ", "", 3000, 270, 199, true, false, 0},
         {"winds aloft from fd.txt, ABQ at 3000 ft: 270@199+ true, no temperature, on "
          "every leg",
          "  the bulletin has no VALID line",
          "  no temperature forecast at 3000 ft: choose the cruise temperature yourself"}},
        {{"ABQ", "VALID \x1b[2J", 3000, 10, 5, false, false, 0},
         {"winds aloft from fd.txt, ABQ at 3000 ft: 010@5 true, no temperature, on every leg",
          "  VALID ?[2J",
          "  no temperature forecast at 3000 ft: choose the cruise temperature yourself"}},
    };
    for (const auto& c : cases) EXPECT_EQ(route::winds_aloft_notes("fd.txt", c.wind), c.lines);
}

}  // namespace
