// corvalo-plan as a command: a trip planned with the shipped aircraft data in
// a scratch directory of its own, its exit statuses, what it prints and the
// file -o writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bulletin.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "trip/trip_store.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(CORVALO_RUN_DIR) + "/corvalo-plan";

using Outcome = ProgramRun;

// The program run in the current directory with `args`.
Outcome run(const std::vector<std::string>& args, const std::string& program = kProgram) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A Cessna 172 at 2400 rpm and 5000 ft from 500 ft to 500 ft over three
// legs whose winds lie along the courses: on the nose, from behind, calm.
class PlanCommand : public testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.error().empty()) << dir_.error();
        nav rows[kRouteRows];
        for (nav& r : rows) clear_route_row(r);
        const struct {
            const char* name;
            int16_t nm, course, wind_dir, wind_spd;
        } legs[] = {{"KJOT TO DPA", 40, 90, 90, 10},
                    {"DPA TO RFD", 30, 180, 360, 20},
                    {"RFD TO KTOK", 20, 270, 270, 0}};
        for (std::size_t i = 0; i < std::size(legs); ++i) {
            std::memcpy(rows[i].name, legs[i].name, std::strlen(legs[i].name));
            rows[i].distc = legs[i].nm;
            rows[i].magnetic_crs = legs[i].course;
            rows[i].wind_dir = legs[i].wind_dir;
            rows[i].wind_spd = legs[i].wind_spd;
        }
        ASSERT_EQ(write_trip("THREE", rows), TripResult::ok);
    }

    static std::vector<std::string> flight(std::vector<std::string> more) {
        std::vector<std::string> args = {
            "--aircraft",       "cessna 172", "--rpm",         "2400", "--altitude",       "5000",
            "--temp-departure", "60",         "--temp-cruise", "40",   "--elev-departure", "500",
            "--elev-arrival",   "500"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    ScratchDir dir_{ScratchDir::Cwd::enter, CORVALO_RUN_DIR};
};

TEST_F(PlanCommand, LogThenFuelPlanAndTimes) {
    const Outcome r = run(flight({"--departure", "14:00", "three"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The page first: 50 rows of 90 columns, then the plan's lines.
    const std::string row3 = r.out.substr(3 * 91, 90);
    EXPECT_EQ(row3.substr(0, 11), " SEGMENT   ");
    EXPECT_EQ(r.out[90], '\n');
    EXPECT_TRUE(has(r.out, "wind triangle: the planner's own\n"));
    EXPECT_TRUE(has(r.out, "  usable fuel at engine start     40.0\n"));  // the 172's 40
    EXPECT_TRUE(has(r.out, "  taxi                             1.0\n"));
    EXPECT_TRUE(has(r.out, "  reserve, 30 min at 7.2/h         3.6\n"));
    EXPECT_TRUE(has(r.out, "    departure 14:00Z, climb 0:07\n"));
    EXPECT_TRUE(has(r.out, "  3 RFD TO KTOK                        1.3       32.2  14:56Z\n"));
    EXPECT_FALSE(has(r.out, "RESERVE NOT COVERED"));
}

TEST_F(PlanCommand, ReserveNotCoveredNamesTheLegAndExitsWith3) {
    const Outcome r = run(flight({"--fuel", "10", "--reserve", "45", "THREE"}));
    EXPECT_EQ(r.status, 3) << r.err;
    // 10 - 1 of taxi - 0.9 of climb - 2.9 on the first leg = 5.2 against 45 minutes at 7.2.
    EXPECT_TRUE(has(r.out,
                    "RESERVE NOT COVERED: after leg 1 (KJOT TO DPA) 5.2 left, the "
                    "reserve is 5.4\n"))
        << r.out;
}

TEST_F(PlanCommand, FaultsOfTheLogOneLineEachExit1) {
    // The Bonanza needs a manifold pressure; the first calculation of a run
    // then finds no data file named, as the planner's does.
    const Outcome r = run({"--aircraft", "bonanza", "--elev-departure", "0", "--elev-arrival", "0",
                           "--fuel", "70", "THREE"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "corvalo-plan: manifold pressure: the BONANZA A36 is flown with one: give --mp");
    const Outcome high = run(flight({"--elev-departure", "6000", "THREE"}));
    EXPECT_EQ(high.status, 1);
    EXPECT_EQ(high.err,
              "corvalo-plan: elevations: the departure (6000 ft) or arrival (500 ft) elevation is "
              "above the cruise altitude\n");
}

TEST_F(PlanCommand, UsageErrorsExit2) {
    struct Case {
        std::vector<std::string> args;
        const char* err;
    } const cases[] = {
        {{"--rpm", "2450", "THREE"}, "corvalo-plan: --rpm: '2450' is not a choice of the form"},
        {{"--aircraft", "piper arrow", "--mp", "24", "--elev-departure", "0", "--elev-arrival", "0",
          "THREE"},
         "corvalo-plan: --fuel is needed: no published usable fuel of the PIPER ARROW is on "
         "file\n"},
        {{"--elev-arrival", "0", "THREE"},
         "corvalo-plan: --elev-departure is needed: the trip gives no elevation for it\n"},
        {{}, "corvalo-plan: a trip or a route file is needed\n"},
        // A trip's own winds would stand, the option unused.
        {{"--wind", "270@15", "THREE"},
         "corvalo-plan: --wind is for a route file; THREE is a trip, whose rows hold their own "
         "courses and winds\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err.substr(0, std::strlen(c.err)), c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(PlanCommand, OutputFileWrittenWholeOrNotAtAll) {
    Outcome r = run(flight({"--format", "csv", "-o", "three.csv", "THREE"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string csv = slurp("three.csv");
    EXPECT_EQ(csv.substr(0, 4), "leg,");
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    // A file that cannot be replaced is refused before anything is worked out.
    spit("locked.csv", "old");
    ::chmod("locked.csv", 0444);
    if (::access("locked.csv", W_OK) != 0) {
        r = run(flight({"--format", "csv", "-o", "locked.csv", "THREE"}));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "corvalo-plan: locked.csv: cannot be written\n");
        EXPECT_EQ(slurp("locked.csv"), "old");
    }
    // Into another directory, and not into one that is not there.
    fs::create_directory("out");
    r = run(flight({"--format", "json", "-o", "out/three.json", "THREE"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp("out/three.json").substr(0, 2), "{\n");
    r = run(flight({"-o", "none/three.txt", "THREE"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corvalo-plan: none/three.txt: cannot be written\n");
    // Nothing is left beside the file.
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_NE(e.path().filename().string().rfind(".three.csv", 0), 0u) << e.path();
}

// As the launcher runs it: trips and data in the working directory, the
// output file where the command was given.
TEST_F(PlanCommand, IntoTheWorkingDirectory) {
    const std::string work = fs::current_path().string();
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    const Outcome r =
        run(flight({"--into", work, "--format", "json", "-o", "three.json", "THREE"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp("three.json").substr(0, 2), "{\n");
    EXPECT_FALSE(fs::exists(work + "/three.json"));
    fs::current_path(work);
}

TEST_F(PlanCommand, FormIsThePrintedPage) {
    const Outcome r = run(flight({"--format", "form", "THREE"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 4), "\r\n\r\n");
    EXPECT_EQ(r.out.back(), '\f');
    EXPECT_TRUE(has(r.out, "Aircraft \"CESSNA 172\""));
}

TEST_F(PlanCommand, NotATripHere) {
    const Outcome r = run(flight({"NOSUCH"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corvalo-plan: NOSUCH: No such file or directory\n");
}

// The importer's program, for the trip it writes from a route and its table.
Outcome import(const std::vector<std::string>& args) {
    return run(args, std::string(CORVALO_RUN_DIR) + "/corvalo-import");
}

// Joliet, DuPage, Rockford, Kankakee.
constexpr const char* kGpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="chart planner" xmlns="http://www.topografix.com/GPX/1/1">
  <rte>
    <rtept lat="41.517778" lon="-88.175556"><name>KJOT</name></rtept>
    <rtept lat="41.907778" lon="-88.248611"><name>DPA</name></rtept>
    <rtept lat="42.195361" lon="-89.097222"><name>RFD</name></rtept>
    <rtept lat="41.071389" lon="-87.846111"><name>KIKK</name></rtept>
  </rte>
</gpx>
)";

// A route file is planned as the trip corvalo-import makes of it with the same
// options: the same rows, so the same log to the byte; --save keeps that trip.
TEST_F(PlanCommand, RouteFileIsPlannedAsItsImportedTrip) {
    spit("kjot.gpx", kGpx);
    const std::vector<std::string> route = {"--date", "2026-06-01", "--wind", "270@15"};
    std::vector<std::string> args = route;
    args.insert(args.end(), {"kjot.gpx", "KJOT"});
    ASSERT_EQ(import(args).status, 0);
    const Outcome from_trip = run(flight({"--format", "csv", "KJOT"}));
    args = route;
    args.insert(args.end(), {"--format", "csv", "--save", "again", "kjot.gpx"});
    const Outcome from_route = run(flight(args));
    ASSERT_EQ(from_route.status, 0) << from_route.err;
    EXPECT_EQ(from_route.out, from_trip.out);
    EXPECT_TRUE(has(from_route.out, "1,KJOT TO DPA,356,274@15,"));
    EXPECT_EQ(slurp("AGAIN"), slurp("KJOT"));

    const Outcome log = run(flight({"--date", "2026-06-01", "--variation", "4W", "kjot.gpx"}));
    EXPECT_EQ(log.status, 0) << log.err;
    EXPECT_TRUE(has(log.out,
                    "\nkjot.gpx: GPX route of 4 waypoints, 3 legs, variation from the "
                    "chart (4W)\n"))
        << log.out;
}

TEST_F(PlanCommand, RouteFileRefusals) {
    std::string nine;
    for (int i = 0; i <= 9; ++i)
        nine += "P" + std::to_string(i) + " 41 " + std::to_string(-88 + i) + "\n";
    spit("nine.txt", nine);
    spit("bad.txt", "KJOT 41.5 -88.1\nDPA 91 -88\n");
    spit("fd.txt", "FT  3000    6000\nCHI 2715 2823+09\n");
    spit("kjot.gpx", kGpx);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } const cases[] = {
        {{"nine.txt"}, 1, "corvalo-plan: nine.txt: the route has 9 legs and a trip holds 8\n"},
        {{"bad.txt"}, 1, "corvalo-plan: bad.txt:2: "},
        {{"--winds-aloft", "fd.txt", "--station", "ORD", "kjot.gpx"}, 1, "corvalo-plan: fd.txt"},
        {{"--wind", "270/15", "kjot.gpx"},
         2,
         "corvalo-plan: --wind 270/15: not a wind DDD@SS, degrees true and knots\n"},
        {{"--date", "2026-13-01", "kjot.gpx"},
         2,
         "corvalo-plan: --date 2026-13-01: not a date YYYY-MM-DD\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(flight(c.args));
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err.substr(0, std::strlen(c.err)), c.err) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The route file's first and last elevations stand in for the options, each
// where it gives one; an option still wins.
TEST_F(PlanCommand, ElevationsFromTheRouteFile) {
    const auto route = [](const char* first, const char* last) {
        return std::string("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><rte>\n") +
               "<rtept lat=\"41.517778\" lon=\"-88.175556\">" + first +
               "<name>KJOT</name></rtept>\n" +
               "<rtept lat=\"41.907778\" lon=\"-88.248611\"><name>DPA</name></rtept>\n" +
               "<rtept lat=\"41.071389\" lon=\"-87.846111\">" + last +
               "<name>KIKK</name></rtept>\n" + "</rte></gpx>\n";
    };
    spit("both.gpx", route("<ele>177.4</ele>", "<ele>190.5</ele>"));  // 582 and 625 ft
    spit("first.gpx", route("<ele>177.4</ele>", ""));
    const std::vector<std::string> base = {"--date", "2026-06-01", "--aircraft", "cessna 172"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    };
    Outcome r = with({"--format", "json", "both.gpx"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\"elevation_departure_ft\": 582,")) << r.out;
    EXPECT_TRUE(has(r.out, "\"elevation_arrival_ft\": 625,"));
    EXPECT_TRUE(has(r.out, "\"elevations from the route file: departure 582 ft, arrival 625 ft\""));
    r = with({"--format", "json", "--elev-arrival", "600", "both.gpx"});
    EXPECT_TRUE(has(r.out, "\"elevation_arrival_ft\": 600,")) << r.out;
    EXPECT_TRUE(has(r.out, "\"elevations from the route file: departure 582 ft\""));
    r = with({"first.gpx"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "corvalo-plan: --elev-arrival is needed: the route gives no elevation for it\n");
    EXPECT_EQ(with({"--elev-arrival", "625", "first.gpx"}).status, 0);
}

// The winds of a bulletin at the cruise altitude, on every leg.
TEST_F(PlanCommand, RouteFileWithTheWindsAloft) {
    spit("kjot.gpx", kGpx);
    spit("fd.txt", kSampleBulletin);
    const Outcome r = run(flight(
        {"--date", "2026-06-01", "--winds-aloft", "fd.txt", "--station", "bff", "kjot.gpx"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nwinds aloft from fd.txt, BFF at 5000 ft: ")) << r.out;
}

// Real GFS output from Debian's python-grib-doc: a global 2.5-degree forecast.
const std::string kGfs = "/usr/share/doc/python-grib-doc/examples/gfs.t12z.pgrbf120.2p5deg.grib2";

// Each leg's own wind from a forecast grid, at the cruise altitude: the log's
// WD and WS columns hold the magnetic winds the importer's table gives the
// same route (at 6000 ft the three legs' winds differ).
TEST_F(PlanCommand, RouteFileWithTheWindsOfAForecastGrid) {
    ASSERT_TRUE(fs::exists(kGfs)) << kGfs << " (Debian's python-grib-doc) is not installed";
    spit("kjot.gpx", kGpx);
    fs::copy_file(kGfs, "gfs.grib2");
    const std::vector<std::string> grid = {"--date",     "2026-06-01", "--winds-grib",
                                           "gfs.grib2",  "--time",     "2011-01-15T12:00Z",
                                           "--altitude", "6000"};
    std::vector<std::string> args = grid;
    args.insert(args.end(), {"--dry-run", "kjot.gpx"});
    const Outcome table = import(args);
    ASSERT_EQ(table.status, 0) << table.err;
    std::vector<std::string> imported;  // the WIND(M) column, one per leg
    for (std::size_t at = 0; (at = table.out.find("\n  ", at)) != std::string::npos; ++at) {
        const std::string line = table.out.substr(at + 1, table.out.find('\n', at + 1) - at - 1);
        if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        const std::size_t temp = line.find_last_not_of(' ', line.find_last_of(' '));
        const std::size_t wind = line.find_last_of(' ', temp);
        imported.push_back(line.substr(wind + 1, temp - wind));
    }
    ASSERT_EQ(imported, (std::vector<std::string>{"279@43", "280@43", "280@42"})) << table.out;

    // The grid's altitude is the plan's cruise altitude, which stands in for
    // flight()'s 5000 ft as the later option.
    args = flight(grid);
    args.push_back("kjot.gpx");
    const Outcome r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nwinds from gfs.grib2 at 6000 ft: kwbc ")) << r.out;
    const std::size_t header = r.out.find(" SEGMENT ");
    ASSERT_NE(header, std::string::npos) << r.out;
    const std::size_t wd = r.out.find(" WD", header) - header;
    const std::size_t ws = r.out.find(" WS", header) - header;
    std::vector<std::string> logged;
    for (std::size_t row = header + 2 * 91; logged.size() < imported.size(); row += 91) {
        auto column = [&](std::size_t at) {
            const std::string f = r.out.substr(row + at, 3);
            return f.substr(f.find_first_not_of(' '));
        };
        const std::string d = column(wd), s = column(ws);
        logged.push_back(std::string(3 - d.size(), '0') + d + "@" + s);
    }
    EXPECT_EQ(logged, imported) << r.out;

    // Refused as the importer refuses it: one wind at a time.
    const Outcome both = run(flight({"--wind", "270@15", "--winds-grib", "gfs.grib2", "kjot.gpx"}));
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err.substr(0, both.err.find('\n')),
              "corvalo-plan: --wind and --winds-grib both give the wind: use one");
    EXPECT_EQ(both.out, "");
}

}  // namespace
