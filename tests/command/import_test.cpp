// corvalo-import as a command: its exit statuses, what it prints and writes,
// --force, --split and --dry-run, and refusals that name the file and line.
// Each case runs the built program in a scratch directory of its own.
#include <eccodes.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "trip/trip_store.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(CORVALO_RUN_DIR) + "/corvalo-import";

using Outcome = ProgramRun;

// The program started in `dir` with `args`, standard output to `stdout_to`
// when one is named.
StartedProgram start_in(const std::string& dir, const std::vector<std::string>& args,
                        const std::string& stdout_to = "") {
    std::vector<std::string> argv = {kProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    return start_program(argv, dir, false, stdout_to);
}

// The program run in `dir` with `args`.
Outcome run_in(const std::string& dir, const std::vector<std::string>& args,
               const std::string& stdout_to = "") {
    StartedProgram p = start_in(dir, args, stdout_to);
    return finish_program(p);
}

// Four waypoints along the Illinois airfields, about 20 to 30 NM apart.
const char* kGpx = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test">
<rte>
<rtept lat="41.517778" lon="-88.175556"><name>KJOT</name></rtept>
<rtept lat="41.869" lon="-88.2515"><name>DPA</name></rtept>
<rtept lat="42.195361" lon="-89.097222"><name>RFD</name></rtept>
<rtept lat="41.071389" lon="-87.846111"><name>KIKK</name></rtept>
</rte>
</gpx>
)";

// `n` + 1 points a degree of longitude apart along 10 degrees north: n legs.
std::string long_route(int n) {
    std::string s;
    for (int i = 0; i <= n; ++i) s += "P" + std::to_string(i) + " 10 " + std::to_string(i) + "\n";
    return s;
}

struct Row {
    std::string name;
    int16_t distc, course, wind_dir, wind_spd;
};

std::vector<Row> trip_rows(const fs::path& file) {
    nav rows[kRouteRows];
    for (nav& row : rows) clear_route_row(row);
    const std::string bytes = slurp(file);
    decode_trip_bytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rows);
    std::vector<Row> out;
    for (const nav& r : rows) {
        std::string name = r.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name.empty() && r.distc == 0) continue;
        out.push_back({name, r.distc, r.magnetic_crs, r.wind_dir, r.wind_spd});
    }
    return out;
}

class ImportCommand : public ::testing::Test {
   protected:
    void SetUp() override { ASSERT_EQ(dir_.error(), ""); }
    Outcome run(const std::vector<std::string>& args) { return run_in(dir_.path(), args); }
    fs::path at(const std::string& name) const { return fs::path(dir_.path()) / name; }
    ScratchDir dir_{ScratchDir::Cwd::stay};
};

TEST_F(ImportCommand, WritesTheTripAndPrintsTheTable) {
    spit(at("route.gpx"), kGpx);
    const Outcome r = run({"--date", "2026-06-01", "--wind", "270@15", "route.gpx", "kjot"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("route.gpx: GPX route of 4 waypoints, variation from WMM2025 on "
                         "2026-06-01\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("LEG SEGMENT"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  1 KJOT TO DPA"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("trip KJOT written: legs 1 to 3\n"), std::string::npos) << r.out;
    ASSERT_EQ(fs::file_size(at("KJOT")), kTripFileSize);
    const auto rows = trip_rows(at("KJOT"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "KJOT TO DPA");
    EXPECT_EQ(rows[1].name, "DPA TO RFD");
    EXPECT_EQ(rows[2].name, "RFD TO KIKK");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_GT(row.distc, 0);
        EXPECT_GE(row.course, 1);
        EXPECT_LE(row.course, 360);
        // Variation here is about 3 degrees west: the magnetic wind is about 273.
        EXPECT_GE(row.wind_dir, 272);
        EXPECT_LE(row.wind_dir, 275);
        EXPECT_EQ(row.wind_spd, 15);
    }
    // The table shows the same numbers as the trip.
    EXPECT_NE(r.out.find(" " + std::to_string(rows[0].distc) + "  " +
                         std::to_string(rows[0].wind_dir) + "@15\n"),
              std::string::npos)
        << r.out;
}

// With the chart's variation the numbers follow by hand from the geometry:
// due north along a meridian, 60 minutes of latitude.
TEST_F(ImportCommand, ChartVariationOnEveryLeg) {
    spit(at("north.txt"), "A 40 -100\nB 41 -100\nC 41 -99\n");
    const Outcome r = run({"--variation", "4W", "north.txt", "north"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("variation from the chart (4.0W)"), std::string::npos) << r.out;
    const auto rows = trip_rows(at("NORTH"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].distc, 60);   // 60.05 NM
    EXPECT_EQ(rows[0].course, 4);   // 360 true + 4 W
    EXPECT_EQ(rows[1].course, 94);  // about 90.3 true
    EXPECT_EQ(rows[0].wind_dir, 0);
    EXPECT_EQ(rows[0].wind_spd, 0);
}

TEST_F(ImportCommand, ExistingTripReplacedOnlyWithForce) {
    spit(at("route.gpx"), kGpx);
    const std::string old(kTripFileSize, 'x');
    spit(at("KJOT"), old);
    Outcome r = run({"--variation", "0", "route.gpx", "KJOT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corvalo-import: route.gpx: trip KJOT exists; --force replaces it\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(slurp(at("KJOT")), old);

    r = run({"--variation", "0", "--force", "route.gpx", "KJOT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(trip_rows(at("KJOT")).size(), 3u);
    // Replaced in place: no temporary file is left beside it.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"KJOT", "route.gpx"}));
}

TEST_F(ImportCommand, SplitWritesEachLegInOneTripInOrder) {
    spit(at("long.txt"), long_route(19));
    Outcome r = run({"--variation", "0", "long.txt", "LONG"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the route has 19 legs and a trip holds 8; --split"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(at("LONG")));

    // A trip of a split that is already there stops it before anything is written.
    spit(at("LONG3"), "mine");
    r = run({"--variation", "0", "--split", "long.txt", "long"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("trip LONG3 exists"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(at("LONG1")));
    fs::remove(at("LONG3"));

    r = run({"--variation", "0", "--split", "long.txt", "long"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("trip LONG1 written: legs 1 to 8\ntrip LONG2 written: legs 9 to 16\n"
                         "trip LONG3 written: legs 17 to 19\n"),
              std::string::npos)
        << r.out;
    std::vector<std::string> names;
    for (const char* trip : {"LONG1", "LONG2", "LONG3"})
        for (const Row& row : trip_rows(at(trip))) names.push_back(row.name);
    ASSERT_EQ(names.size(), 19u);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(names[static_cast<std::size_t>(i)],
                  "P" + std::to_string(i) + " TO P" + std::to_string(i + 1));
}

TEST_F(ImportCommand, DryRunWritesNothingWhateverTheLength) {
    spit(at("long.txt"), long_route(30));
    const Outcome r = run({"--dry-run", "--variation", "0", "long.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" 30 P29 TO P30"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dry run: nothing written\n"), std::string::npos) << r.out;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

// A route long enough for the table to be formatted in parallel pieces: every
// leg's line once, in order, then the closing line.
TEST_F(ImportCommand, LongTablePrintsEveryLegInOrder) {
    constexpr int kLegs = 6000;
    std::string route;
    for (int i = 0; i <= kLegs; ++i)
        route += "P" + std::to_string(i) + " 10 " + std::to_string(-60 + i * 0.02) + "\n";
    spit(at("long.txt"), route);
    const Outcome r = run({"--dry-run", "--variation", "0", "long.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);  // the heading
    std::getline(lines, line);  // the column names
    for (int leg = 1; leg <= kLegs; ++leg) {
        ASSERT_TRUE(std::getline(lines, line)) << leg;
        char want[64];
        std::snprintf(want, sizeof want, "%3d P%d TO P%d ", leg, leg - 1, leg);
        ASSERT_EQ(line.substr(0, std::strlen(want)), want);
        // The whole line: every leg of this route is alike.
        ASSERT_TRUE(line.ends_with("   90.0    0.0   90       1.18     1")) << line;
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "dry run: nothing written");
    EXPECT_FALSE(std::getline(lines, line));
}

TEST_F(ImportCommand, PointsLeftOutAreNamed) {
    spit(at("close.txt"),
         "KJOT 41.517778 -88.175556\nJOT 41.52 -88.17\nKIKK 41.071389 -87.846111\n");
    const Outcome r = run({"--dry-run", "--variation", "0", "close.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  1 KJOT TO KIKK"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("left out: JOT (line 2), less than 0.5 NM from KJOT\n"), std::string::npos)
        << r.out;
}

// Bad input ends with status 1 and one line naming the file (and the line);
// nothing is written.
TEST_F(ImportCommand, RefusalsNameFileAndLine) {
    spit(at("bad.gpx"),
         "<gpx>\n<rte>\n<rtept lat=\"41\" lon=\"-88\"/>\n<rtept lat=\"x\" "
         "lon=\"-88\"/>\n</rte></gpx>\n");
    spit(at("one.txt"), "A 1 2\n");
    spit(at("close.txt"), "A 1 2\nB 1 2.001\n");
    spit(at("notes.txt"), "Fly to the lake, then home.\n");
    spit(at("big.txt"), std::string(16 * 1024 * 1024 + 1, '#'));
    fs::create_directory(at("folder"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } const cases[] = {
        {{"bad.gpx", "T"}, "corvalo-import: bad.gpx:4: rtept: latitude 'x' is not a number\n"},
        {{"one.txt", "T"},
         "corvalo-import: one.txt: a plain text route of 1 waypoint: a route needs at least two\n"},
        {{"close.txt", "T"},
         "corvalo-import: close.txt: every waypoint is within 0.5 NM of the first: a route "
         "needs two points further apart\n"},
        {{"notes.txt", "T"}, "corvalo-import: notes.txt: not a route file: neither GPX"},
        {{"big.txt", "T"}, "corvalo-import: big.txt: larger than 16 MiB\n"},
        {{"missing.gpx", "T"}, "corvalo-import: missing.gpx: No such file or directory\n"},
        {{"folder", "T"}, "corvalo-import: folder: is a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = {"--variation", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(at("T")));
    }
}

TEST_F(ImportCommand, UsageErrorsVersionAndHelp) {
    spit(at("route.gpx"), kGpx);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // the start of each
    } const cases[] = {
        {{}, 2, "", "corvalo-import: no ROUTE-FILE given\n"},
        {{"route.gpx"}, 2, "", "corvalo-import: no TRIPNAME given"},
        {{"--bogus", "route.gpx", "T"}, 2, "", "corvalo-import: unrecognised option '--bogus'"},
        {{"--wind", "270", "route.gpx", "T"}, 2, "", "corvalo-import: --wind '270' is not DDD@SS"},
        {{"route.gpx", "TOOLONG"}, 2, "", "corvalo-import: 'TOOLONG' is not a trip name"},
        {{"route.gpx", "../T"}, 2, "", "corvalo-import: '../T' is not a trip name"},
        {{"route.gpx", ".T"}, 2, "", "corvalo-import: '.T' is not a trip name"},
        {{"--version"}, 0, std::string("corvalo-import (Corvalo) ") + CORVALO_VERSION + "\n", ""},
        {{"--help"}, 0, "Usage: corvalo-import [options] ROUTE-FILE TRIPNAME\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
        // One line, then where the usage is: the usage itself only for --help.
        if (c.status == 2) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
            EXPECT_TRUE(r.err.ends_with("\nTry 'corvalo-import --help'.\n")) << r.err;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

// A file's elevations, GPX's in metres, are the form's departure and
// arrival elevations in feet; a name with accents is spelt in ASCII.
TEST_F(ImportCommand, ElevationsAndNamesFromTheFile) {
    spit(at("alps.gpx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test">
<rte>
<rtept lat="47.458056" lon="8.548056"><name>Zürich</name><ele>432</ele></rtept>
<rtept lat="46.238056" lon="6.109444"><name>Genève</name><ele>411.5</ele></rtept>
</rte>
</gpx>
)");
    const Outcome r = run({"--variation", "2E", "alps.gpx", "alps"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nelevations from the file: departure 1417 ft (Zurich), arrival "
                         "1350 ft (Geneve)\n  type them as the departure and arrival "
                         "elevations of the Performance Data form\nLEG SEGMENT"),
              std::string::npos)
        << r.out;
    const auto rows = trip_rows(at("ALPS"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "ZURICH TO GENEVE");
}

// Each format is found from the content, whatever the file's name.
TEST_F(ImportCommand, PlannersAndSimulatorsFormatsByTheirContent) {
    struct Case {
        const char* file;
        const char* bytes;
        const char* heading;
    } const cases[] = {
        {"plan.lnmpln",
         "<?xml version=\"1.0\"?>\n<LittleNavmap><Flightplan><Waypoints>\n"
         "<Waypoint><Ident>EDFE</Ident><Pos Lon=\"8.641667\" Lat=\"49.960833\" Alt=\"385\"/>"
         "</Waypoint>\n<Waypoint><Ident>EDFZ</Ident><Pos Lon=\"8.205556\" Lat=\"49.968889\" "
         "Alt=\"575\"/></Waypoint>\n</Waypoints></Flightplan></LittleNavmap>\n",
         "plan.lnmpln: Little Navmap route of 2 waypoints"},
        {"route.xml",
         "<?xml version=\"1.0\"?>\n<PropertyList><route>\n<wp><ident>KHAF</ident>"
         "<lon>-122.501</lon><lat>37.513</lat></wp>\n<wp><ident>KSQL</ident><lon>-122.249</lon>"
         "<lat>37.512</lat></wp>\n</route></PropertyList>\n",
         "route.xml: FlightGear route of 2 waypoints"},
        {"old.fms",
         "I\n3 version\n1\n1\n1 KSEA 433 47.449889 -122.311778\n1 KPDX 31 45.588722 -122.5975\n",
         "old.fms: X-Plane 10 .fms route of 2 waypoints"},
        {"decimal.pln",
         "<SimBase.Document><FlightPlan.FlightPlan>\n<ATCWaypoint id=\"CYPR\"><WorldPosition>"
         "54.285833 , -130.444678,+116.0</WorldPosition></ATCWaypoint>\n<ATCWaypoint id=\"CYXT\">"
         "<WorldPosition>54.468333,-128.575833,+712.0</WorldPosition></ATCWaypoint>\n"
         "</FlightPlan.FlightPlan></SimBase.Document>\n",
         "decimal.pln: Flight simulator .pln route of 2 waypoints"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        spit(at(c.file), c.bytes);
        const Outcome r = run({"--dry-run", "--variation", "0", c.file});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, std::strlen(c.heading)), c.heading) << r.out;
    }
}

// A date beyond the model's years is computed but warned about.
TEST_F(ImportCommand, DateOutsideTheModelIsWarnedAbout) {
    spit(at("route.gpx"), kGpx);
    const Outcome r = run({"--dry-run", "--date", "2031-02-01", "route.gpx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "corvalo-import: warning: 2031-02-01 is outside the magnetic model's years 2025.0 "
              "to 2030.0; the variation is extrapolated\n");
    EXPECT_NE(r.out.find("  1 KJOT TO DPA"), std::string::npos);
}

// --into names where the trips go; the route (and the bulletin) are still
// read from the directory the program runs in.
TEST_F(ImportCommand, IntoWritesTheTripElsewhere) {
    ScratchDir run_dir{ScratchDir::Cwd::stay};
    spit(at("route.gpx"), kGpx);
    Outcome r = run({"--into", run_dir.path(), "--variation", "0", "route.gpx", "kjot"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(trip_rows(fs::path(run_dir.path()) / "KJOT").size(), 3u);
    EXPECT_FALSE(fs::exists(at("KJOT")));

    // Existing trips are looked for there too.
    r = run({"--into", run_dir.path(), "--variation", "0", "route.gpx", "kjot"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("trip KJOT exists"), std::string::npos) << r.err;

    r = run({"--into", "no-such-dir", "--variation", "0", "route.gpx", "kjot"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "corvalo-import: no-such-dir: cannot write trips there: No such file or "
              "directory\n");
    EXPECT_EQ(r.out, "");
}

// Replacing a link writes a plain file of data in its place: never the mode
// of what the link points to, nor any execute or set-ID bit.
TEST_F(ImportCommand, ReplacedTripsGetAPlainDataMode) {
    spit(at("route.gpx"), kGpx);
    ScratchDir outside{ScratchDir::Cwd::stay};
    const fs::path tool = fs::path(outside.path()) / "tool";
    spit(tool, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(tool.c_str(), 04755), 0);
    fs::create_symlink(tool, at("LINK"));
    spit(at("MINE"), "old");
    ASSERT_EQ(::chmod(at("MINE").c_str(), 0640), 0);
    spit(at("RUN"), "old");
    ASSERT_EQ(::chmod(at("RUN").c_str(), 06755), 0);
    const mode_t mask = ::umask(022);
    struct Case {
        const char* trip;
        mode_t mode;
    } const cases[] = {{"LINK", 0644}, {"MINE", 0640}, {"RUN", 0644}, {"NEW", 0644}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trip);
        const Outcome r = run({"--force", "--variation", "0", "route.gpx", c.trip});
        ASSERT_EQ(r.status, 0) << r.err;
        struct stat st {};
        ASSERT_EQ(::lstat(at(c.trip).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(tool.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 04755u);
    EXPECT_EQ(slurp(tool), "#!/bin/sh\n");
}

// Two imports into one new trip at once: one writes it, the other is refused,
// however their steps interleave; a split set is never a mix of the two.
TEST_F(ImportCommand, WithoutForceOnlyOneOfTwoAtOnceWrites) {
    spit(at("a.txt"), long_route(12));
    std::string b;
    for (int i = 0; i <= 12; ++i) b += "Q" + std::to_string(i) + " 20 " + std::to_string(i) + "\n";
    spit(at("b.txt"), b);
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        StartedProgram pa = start_in(dir_.path(), {"--variation", "0", "--split", "a.txt", "T"});
        StartedProgram pb = start_in(dir_.path(), {"--variation", "0", "--split", "b.txt", "T"});
        const Outcome ra = finish_program(pa);
        const Outcome rb = finish_program(pb);
        EXPECT_EQ((ra.status == 0) + (rb.status == 0), 1) << ra.err << rb.err;
        const Outcome& refused = ra.status == 0 ? rb : ra;
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(" exists; --force replaces it"), std::string::npos)
            << refused.err;
        const char first = ra.status == 0 ? 'P' : 'Q';
        for (const char* trip : {"T1", "T2"})
            for (const Row& row : trip_rows(at(trip))) EXPECT_EQ(row.name[0], first) << trip;
        fs::remove(at("T1"));
        fs::remove(at("T2"));
    }
}

// A split set is written whole before any trip of it is replaced: a part
// that cannot be written leaves every old part as it was.
TEST_F(ImportCommand, ASplitSetIsWrittenBeforeItsPartsAreRenamed) {
    spit(at("long.txt"), long_route(19));
    const std::string old(kTripFileSize, 'x');
    spit(at("LONG1"), old);
    fs::create_directory(at("LONG3"));  // cannot be replaced
    const Outcome r = run({"--force", "--variation", "0", "--split", "long.txt", "long"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("trip LONG3 cannot be made here: the name is held by what is not a writable "
                   "plain file"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(slurp(at("LONG1")), old);
    EXPECT_FALSE(fs::exists(at("LONG2")));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LONG1", "LONG3", "long.txt"}));
}

// Names from the command line and from files reach the terminal without their
// control bytes, in every message.
TEST_F(ImportCommand, ControlBytesInNamesNeverReachTheTerminal) {
    spit(at("route.gpx"), kGpx);
    const std::string titled = "ok\x1b]0;TITLE\x07.gpx";
    spit(at(titled), kGpx);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } const cases[] = {
        {{"route.gpx", "\x1b[31mR"}, 2, "'?[31mR' is not a trip name"},
        {{"missing\x1b[2J.gpx", "T"}, 1, "missing?[2J.gpx: No such file"},
        {{"--wind", "\x1b[2J", "route.gpx", "T"}, 2, "--wind '?[2J' is not DDD@SS"},
        {{"--bogus\x9b"
          "2J",
          "route.gpx", "T"},
         2,
         "unrecognised option '--bogus?2J'"},
        {{"--dry-run", titled}, 0, "ok?]0;TITLE?.gpx: GPX route of 4 waypoints"},
        {{"--dry-run", "--winds-aloft", "fd\x1b[1m", "--station", "CHI", "--altitude", "3000",
          "route.gpx"},
         1,
         "fd?[1m: No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {"--variation", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE((r.err + r.out).find(c.says), std::string::npos) << r.err << r.out;
        for (const std::string& text : {r.err, r.out})
            for (const char ch : text)
                EXPECT_TRUE(ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F &&
                                           static_cast<unsigned char>(ch) != 0x9B));
    }
}

// A table that cannot be shown after the trip is written says so, with a
// status of its own; on a dry run there is nothing else, so it is a failure.
TEST_F(ImportCommand, ATableThatCannotBeShownIsReported) {
    spit(at("route.gpx"), kGpx);
    Outcome r = run_in(dir_.path(), {"--variation", "0", "route.gpx", "kjot"}, "/dev/full");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "corvalo-import: the trips were written, but their table could not be shown: No "
              "space left on device\n");
    EXPECT_EQ(trip_rows(at("KJOT")).size(), 3u);

    r = run_in(dir_.path(), {"--dry-run", "--variation", "0", "route.gpx"}, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corvalo-import: the table could not be shown: No space left on device\n");
}

// A FIFO that nothing writes to is refused, not waited on for ever; one that
// a program fills is read.
TEST_F(ImportCommand, AFifoIsReadOnlyWhenSomethingWritesToIt) {
    ASSERT_EQ(::mkfifo(at("pipe.gpx").c_str(), 0600), 0);
    Outcome r = run({"--dry-run", "--variation", "0", "pipe.gpx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "corvalo-import: pipe.gpx: a FIFO with nothing to read: nothing writes to it\n");

    const pid_t writer = fork();
    if (writer == 0) {
        const int fd = ::open(at("pipe.gpx").c_str(), O_WRONLY);
        const std::string text = kGpx;
        const bool ok =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(ok ? 0 : 1);
    }
    r = run({"--dry-run", "--variation", "0", "pipe.gpx"});
    int st = 0;
    ::waitpid(writer, &st, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  1 KJOT TO DPA"), std::string::npos) << r.out;
}

// ---- winds from a forecast grid

// Real GFS output from Debian's python-grib-doc: a global 2.5-degree forecast
// of 2011-01-10 12Z, valid 2011-01-15 12Z, at 26 isobaric levels.
const std::string kGfs = "/usr/share/doc/python-grib-doc/examples/gfs.t12z.pgrbf120.2p5deg.grib2";

struct GfsLevel {
    long hpa = 0;
    std::vector<double> u, v, t, gh;
};

// Every isobaric level's u, v, t and gh, read here with ecCodes.
std::vector<GfsLevel> gfs_levels() {
    std::vector<GfsLevel> levels;
    std::FILE* f = std::fopen(kGfs.c_str(), "rb");
    if (!f) return levels;
    codes_grib_multi_support_on(nullptr);
    int err = 0;
    while (codes_handle* h = codes_handle_new_from_file(nullptr, f, PRODUCT_GRIB, &err)) {
        char name[32] = {}, type[64] = {};
        std::size_t len = sizeof name;
        codes_get_string(h, "shortName", name, &len);
        len = sizeof type;
        codes_get_string(h, "typeOfLevel", type, &len);
        long level = 0;
        codes_get_long(h, "level", &level);
        const std::string n = name;
        if (std::string(type) == "isobaricInhPa" &&
            (n == "u" || n == "v" || n == "t" || n == "gh")) {
            auto it = std::find_if(levels.begin(), levels.end(),
                                   [&](const GfsLevel& l) { return l.hpa == level; });
            if (it == levels.end())
                it = levels.insert(levels.end(), GfsLevel{level, {}, {}, {}, {}});
            std::vector<double>& field = n == "u"   ? it->u
                                         : n == "v" ? it->v
                                         : n == "t" ? it->t
                                                    : it->gh;
            std::size_t size = 0;
            codes_get_size(h, "values", &size);
            field.resize(size);
            codes_get_double_array(h, "values", field.data(), &size);
        }
        codes_handle_delete(h);
    }
    std::fclose(f);
    return levels;
}

// A field of that grid (rows from 90N southwards, columns from 0 eastwards,
// every 2.5 degrees) at a place, from the four grid points around it.
double gfs_at(const std::vector<double>& field, double lat, double lon) {
    const double x = std::fmod(lon + 360, 360) / 2.5, y = (90 - lat) / 2.5;
    const int i0 = static_cast<int>(x), j0 = static_cast<int>(y);
    const int i1 = (i0 + 1) % 144, j1 = j0 + 1;
    const double s = x - i0, t = y - j0;
    const auto g = [&](int i, int j) { return field[static_cast<std::size_t>(j * 144 + i)]; };
    return (1 - s) * (1 - t) * g(i0, j0) + s * (1 - t) * g(i1, j0) + (1 - s) * t * g(i0, j1) +
           s * t * g(i1, j1);
}

struct Wind {
    double u = 0, v = 0, t = 0;
};

// u, v and t at a height: between the two levels whose heights there enclose it.
Wind gfs_wind(const std::vector<GfsLevel>& levels, double lat, double lon, double metres) {
    std::vector<std::pair<double, const GfsLevel*>> by_height;
    for (const GfsLevel& l : levels) by_height.push_back({gfs_at(l.gh, lat, lon), &l});
    std::sort(by_height.begin(), by_height.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t k = 1;
    while (by_height[k].first < metres) ++k;
    const auto& [h0, lo] = by_height[k - 1];
    const auto& [h1, hi] = by_height[k];
    const double f = (metres - h0) / (h1 - h0);
    const auto lerp = [&](const std::vector<double> GfsLevel::*field) {
        const double a = gfs_at(lo->*field, lat, lon), b = gfs_at(hi->*field, lat, lon);
        return a + f * (b - a);
    };
    return {lerp(&GfsLevel::u), lerp(&GfsLevel::v), lerp(&GfsLevel::t)};
}

// The leg's wind as the table shows it: the mean vector over its points
// every 10 NM or less, from where it blows and in knots, and the mean
// temperature in whole degrees.
std::string gfs_leg(const std::vector<GfsLevel>& levels, double lat1, double lon1, double lat2,
                    double lon2, double metres, double variation) {
    const GeographicLib::GeodesicLine line =
        GeographicLib::Geodesic::WGS84().InverseLine(lat1, lon1, lat2, lon2);
    const int n = std::max(1, static_cast<int>(std::ceil(line.Distance() / 1852 / 10)));
    Wind sum;
    for (int k = 0; k <= n; ++k) {
        double lat = 0, lon = 0;
        line.Position(line.Distance() * k / n, lat, lon);
        const Wind w = gfs_wind(levels, lat, lon, metres);
        sum.u += w.u / (n + 1);
        sum.v += w.v / (n + 1);
        sum.t += w.t / (n + 1);
    }
    const int speed = static_cast<int>(std::lround(std::hypot(sum.u, sum.v) * 3600 / 1852));
    const double from = std::atan2(-sum.u, -sum.v) * 180 / M_PI;
    const auto whole = [](double d) {
        const int r = static_cast<int>(std::lround(std::fmod(d + 720, 360)));
        return r == 0 ? 360 : r;
    };
    const int true_dir = whole(from);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%03d@%-3d  %03d@%-3d  %+4ld", true_dir, speed,
                  whole(true_dir - variation), speed, std::lround(sum.t - 273.15));
    return buf;
}

// A route near Peoria: from a grid point north along the meridian, a short
// step west, and 150 NM north, at 7500 ft, with a chart's variation of 4W.
TEST_F(ImportCommand, WindsFromTheGfsForecastAreThoseOfItsGridPoints) {
    const std::vector<GfsLevel> levels = gfs_levels();
    ASSERT_EQ(levels.size(), 26u) << kGfs << " (Debian's python-grib-doc) is not installed";
    spit(at("route.txt"), "A 40 -90\nB 40.1 -90\nC 40.1 -90.1\nD 42.6 -90.1\n");
    fs::copy_file(kGfs, at("gfs.grib2"));
    const Outcome r = run({"--variation", "4W", "--winds-grib", "gfs.grib2", "--altitude", "7500",
                           "--time", "2011-01-15T12:00Z", "route.txt", "peoria"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("winds from gfs.grib2 at 7500 ft: kwbc (US National Weather Service - "
                         "NCEP), run 2011-01-10 12:00Z, valid 2011-01-15 12:00Z\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("DIST NM    NM  WIND(T)  WIND(M)  TEMP\n"), std::string::npos) << r.out;
    const double metres = 7500 * 0.3048;
    const double points[][2] = {{40, -90}, {40.1, -90}, {40.1, -90.1}, {42.6, -90.1}};
    const auto rows = trip_rows(at("PEORIA"));
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::string expect = gfs_leg(levels, points[i][0], points[i][1], points[i + 1][0],
                                           points[i + 1][1], metres, -4);
        SCOPED_TRACE(expect);
        const std::size_t line = r.out.find("\n  " + std::to_string(i + 1) + " ");
        ASSERT_NE(line, std::string::npos) << r.out;
        const std::string row = r.out.substr(line + 1, r.out.find('\n', line + 1) - line - 1);
        // The wind and temperature columns follow the 70 of the legs and two blanks.
        EXPECT_EQ(row.substr(std::min<std::size_t>(72, row.size())), expect) << row;
        // The trip keeps the magnetic wind.
        const int dir = std::stoi(expect.substr(9, 3)), speed = std::stoi(expect.substr(13, 3));
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].wind_dir, dir);
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].wind_spd, speed);
    }
}

TEST_F(ImportCommand, GridWindsAreRefusedWithTheFileAndUsedAloneWithAnAltitude) {
    spit(at("route.gpx"), kGpx);
    fs::copy_file(kGfs, at("gfs.grib2"));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const std::vector<std::string> grid = {"--winds-grib", "gfs.grib2", "--altitude", "7500"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = grid;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const Case cases[] = {
        {with({"--time", "2011-01-15T15:01Z", "route.gpx", "kjot"}), 1,
         "corvalo-import: gfs.grib2: no forecast for 2011-01-15 15:01Z: the file's fields are "
         "valid at 2011-01-15 12:00Z, and 3 hours either side take the nearest\n"},
        {{"--winds-grib", "route.gpx", "--altitude", "7500", "route.gpx", "kjot"},
         1,
         "corvalo-import: route.gpx: not a GRIB file: it holds no GRIB message\n"},
        {with({"--time", "2011-01-15T12:00Z", "--altitude", "99000", "route.gpx", "kjot"}), 1,
         "corvalo-import: gfs.grib2: leg 1: 99000 ft is above the file's highest level there"},
        {with({"--wind", "270@15", "route.gpx", "kjot"}), 2,
         "--wind and --winds-grib both give the wind: use one"},
        {{"--winds-grib", "gfs.grib2", "route.gpx", "kjot"}, 2, "--winds-grib needs --altitude"},
        {{"--time", "2011-01-15T12:00Z", "route.gpx", "kjot"}, 2, "--time belongs to --winds-grib"},
        {with({"--time", "2011-01-15 12:00", "route.gpx", "kjot"}), 2,
         "--time '2011-01-15 12:00' is not a time YYYY-MM-DDTHH:MMZ (UTC)"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(at("KJOT"))) << c.err;
    }
}

}  // namespace
