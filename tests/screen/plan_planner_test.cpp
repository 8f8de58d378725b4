// corvalo-plan against the planner itself, for the sample flights: the
// Flight Log page that CALC draws and the file that PRINT and F write, beside
// corvalo-plan's --format log and --format form of the same flight, run on
// the same trip and data files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "kit/kit.h"
#include "platform/speaker.h"
#include "screens/operations.h"
#include "screens/print_window.h"
#include "screens/screen_state.h"
#include "support/files.h"
#include "support/flight_log_window.h"
#include "support/kit_fixture.h"
#include "support/scratch_dir.h"
#include "support/screen_route.h"
#include "trip/trip_store.h"

namespace {

struct SampleFlight {
    const char* name;
    // The form's selections (1-based positions) and the elevations, and the
    // same choices as corvalo-plan's options.
    int16_t num1, num2, num3, num4, num5, num6, num9, depart_elev, arriv_elev;
    std::vector<std::string> options;
    std::vector<Leg> legs;
};

const SampleFlight kFlights[] = {
    // The form as it starts: CESSNA 152, 2300 rpm, 3000 ft, 80 and 60 F,
    // 29.92, both airports at sea level.
    {"DefaultData",
     1,
     4,
     1,
     2,
     11,
     9,
     95,
     0,
     0,
     {"--elev-departure", "0", "--elev-arrival", "0"},
     {{"KJOT TO DPA", 40, 90, 90, 10},
      {"DPA TO RFD", 30, 180, 360, 20},
      {"RFD TO KTOK", 20, 270, 270, 0}}},
    // Eight legs in a Bonanza with every kind of wind, 990 hPa and 4 C.
    {"EightLegs",
     20,
     6,
     10,
     7,
     8,
     7,
     17,
     640,
     875,
     {"--aircraft",
      "bonanza",
      "--rpm",
      "2500",
      "--mp",
      "24",
      "--altitude",
      "8000",
      "--temp-departure",
      "50",
      "--temp-cruise",
      "4C",
      "--altimeter",
      "990hPa",
      "--elev-departure",
      "640",
      "--elev-arrival",
      "875",
      "--fuel",
      "74"},
     {{"KJOT TO DPA", 24, 356, 274, 15},
      {"DPA TO RFD", 42, 298, 273, 15},
      {"RFD TO KFEP", 22, 275, 300, 25},
      {"KFEP TO KDBQ", 50, 282, 90, 30},
      {"KDBQ TO KCID", 58, 237, 240, 40},
      {"KCID TO KMLI", 61, 117, 10, 12},
      {"KMLI TO KPIA", 59, 145, 200, 18},
      {"KPIA TO KIKK", 118, 63, 0, 0}}},
    // Leg and remaining times below ten minutes and not, in all four
    // pairings, so that the printed form's rows take each of its formats.
    {"FourFormats",
     2,
     5,
     1,
     4,
     9,
     7,
     95,
     1000,
     1000,
     {"--aircraft", "cessna 172", "--rpm", "2400", "--altitude", "5000", "--temp-departure", "60",
      "--temp-cruise", "40", "--elev-departure", "1000", "--elev-arrival", "1000"},
     {{"A TO B", 10, 90, 0, 0},
      {"B TO C", 30, 90, 0, 0},
      {"C TO D", 20, 90, 0, 0},
      {"D TO E", 12, 90, 0, 0}}},
};

// The command's standard output, run through the shell in the current directory.
std::string plan_output(const std::vector<std::string>& args, int* status) {
    std::string cmd = "'" + std::string(CORVALO_RUN_DIR) + "/corvalo-plan'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    std::string out;
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        *status = ::pclose(p);
    }
    return out;
}

// The form without its date stamp, the 24 characters after the title's blanks.
std::string unstamped(std::string form) {
    const std::size_t at = form.find("Time Off ___:___         ");
    if (at != std::string::npos) form.replace(at + 25, 24, 24, '*');
    return form;
}

class PlanAgainstPlanner : public KitTest, public testing::WithParamInterface<SampleFlight> {
   protected:
    void SetUp() override {
        KitTest::SetUp();
        platform::speaker_set_wait_ms(0);
        ASSERT_TRUE(dir_.error().empty()) << dir_.error();
        reset_flight_state(fs);
        reset_screen_state(scr);
        open_flight_log();
        std::memcpy(fs.Tfilename, "SAMPLE", 7);
    }
    void TearDown() override {
        platform::speaker_set_wait_ms(-1);
        close_flight_log();
        KitTest::TearDown();
    }

    ScratchDir dir_{ScratchDir::Cwd::enter, CORVALO_RUN_DIR};
};

TEST_P(PlanAgainstPlanner, LogIsTheScreensPageAndFormIsPrintFsFile) {
    const SampleFlight& f = GetParam();
    fs.num1 = f.num1;
    fs.num2 = f.num2;
    fs.num3 = f.num3;
    fs.num4 = f.num4;
    fs.num5 = f.num5;
    fs.num6 = f.num6;
    fs.num9 = f.num9;
    fs.depart_elev = f.depart_elev;
    fs.arriv_elev = f.arriv_elev;
    set_route(f.legs);
    ASSERT_EQ(write_trip("SAMPLE", fs.segment), TripResult::ok);

    // CALC, then PRINT and F.
    EXPECT_EQ(Calc(), 0);
    ASSERT_EQ(fs.r, 0) << "the sample flight must calculate";
    backend.key('F');
    backend.key(VK_ENTER);
    EXPECT_EQ(SaveLog(nullptr), 0);
    const std::string printed = slurp("SAMPLE.LOG");
    ASSERT_FALSE(printed.empty());

    std::vector<std::string> args = f.options;
    args.push_back("SAMPLE");
    int status = -1;
    const std::string log = plan_output(args, &status);
    ASSERT_EQ(status, 0) << log;
    std::vector<std::string> rows;
    for (std::size_t at = 0, end;
         rows.size() < 50 && (end = log.find('\n', at)) != std::string::npos; at = end + 1)
        rows.push_back(log.substr(at, end - at));
    ASSERT_EQ(rows.size(), 50u);
    const PageView page(scr.win);
    for (int r = 0; r < 50; ++r) {
        ASSERT_EQ(rows[static_cast<std::size_t>(r)].size(), 90u) << "row " << r;
        // The buttons share the page's first rows with the notices, from column 36 on.
        const int from = r < 3 ? 36 : 0;
        EXPECT_EQ(rows[static_cast<std::size_t>(r)].substr(static_cast<std::size_t>(from)),
                  page.text(r, from, 90 - from))
            << "page row " << r;
    }

    args.insert(args.begin(), {"--format", "form"});
    const std::string form = plan_output(args, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(unstamped(form), unstamped(printed));
}

INSTANTIATE_TEST_SUITE_P(SampleFlights, PlanAgainstPlanner, testing::ValuesIn(kFlights),
                         [](const testing::TestParamInfo<SampleFlight>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
