// A route imported with the wind of a winds-aloft bulletin, then loaded into
// the planner with Get Trip: the worksheet shows each leg's wind turned
// magnetic with that leg's own variation. A refused bulletin leaves no trip.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "support/bulletin.h"

namespace e2e::forms {
namespace {

namespace fs = std::filesystem;

const char* const kBulletin = kSampleBulletin;

// Denver east to Salina: the variation falls from 6.6E to 3.7E on the way.
const char kRoute[] =
    "KDEN 39.8617 -104.6731\n"
    "KGLD 39.3707 -101.6990\n"
    "KHYS 38.8422 -99.2732\n"
    "KSLN 38.7910 -97.6522\n";

class WindsAloftImport : public testing::Test {
   protected:
    void SetUp() override {
        ASSERT_EQ(dir_.error(), "");
        std::ofstream(dir() / "east.txt") << kRoute;
        std::ofstream(dir() / "fd.txt") << kBulletin;
    }
    fs::path dir() const { return dir_.path(); }

    // corvalo-import in the scratch directory; its output as the terminal shows it.
    ExitStatus import(const std::vector<std::string>& args, std::string* screen) {
        std::vector<std::string> argv = {run_dir() + "/corvalo-import", "--date", "2025-06-01"};
        argv.insert(argv.end(), args.begin(), args.end());
        Options o;
        o.cwd = dir_.path();
        Terminal t(argv, o);
        EXPECT_EQ(t.error(), "");
        const auto st = t.wait_exit(kExitTimeout);
        *screen = t.screen_text();
        return st.value_or(ExitStatus{});
    }

    ScratchDir dir_{ScratchDir::Cwd::stay, run_dir()};
};

TEST_F(WindsAloftImport, GetTripShowsTheMagneticWindOfEachLeg) {
    std::string table;
    const ExitStatus st = import(
        {"--winds-aloft", "fd.txt", "--station", "den", "--altitude", "10500", "east.txt", "wx"},
        &table);
    ASSERT_TRUE(st.exited && st.code == 0) << st.describe() << "\n" << table;
    for (const char* line :
         {"winds aloft from fd.txt, DEN at 10500 ft: 360@20 true, -2 C, on every leg",
          "  VALID 220000Z   FOR USE 2000-0300Z. TEMPS NEG ABV 24000",
          "  -2 C = 28 F: choose cruise temperature 30 on the Performance Data form",
          "  1 KDEN TO KGLD                    102.1   6.6E   95     141.00   141  353@20",
          "  2 KGLD TO KHYS                    105.6   5.0E  101     117.64   118  355@20",
          "  3 KHYS TO KSLN                     92.3   3.7E   89      76.08    76  356@20",
          "trip WX written: legs 1 to 3"})
        EXPECT_NE(table.find(line), std::string::npos) << line << "\n" << table;

    Options o;
    o.cwd = dir_.path();
    o.env = {{"CORVALO_ALARM_MS", "0"}};
    o.unset_env = {"COMSPEC"};
    Terminal t({"./talvern"}, o);
    ASSERT_EQ(t.error(), "");
    ASSERT_TRUE(EventuallyFocused(t, performance_objects()[kAircraft], kStartTimeout));
    for (int i = 0; i < kTripName; ++i) t.key(Key::Tab);
    ASSERT_TRUE(EventuallyFocused(t, performance_objects()[kTripName]));
    t.type("wx");
    for (int i = kTripName; i < kContinue; ++i) t.key(Key::Tab);
    ASSERT_TRUE(EventuallyFocused(t, performance_objects()[kContinue]));
    t.key(Key::Enter);
    ASSERT_TRUE(EventuallyFocused(t, worksheet_objects()[kGetTrip]));
    t.key(Key::Enter);
    ASSERT_TRUE(t.wait_for_text(17, 4, "Trip WX     Loaded...press any key", kStepTimeout))
        << t.screen_text();
    t.type(" ");
    ASSERT_TRUE(EventuallyFocused(t, worksheet_objects()[kGetTrip]));
    t.key(Key::Tab, kShift);
    ASSERT_TRUE(EventuallyFocused(t, worksheet_objects()[kUpdate]));
    t.key(Key::Enter);
    // Course, distance, wind direction (magnetic) and speed, as the trip holds them.
    const Leg legs[] = {{"KDEN TO KGLD", 141, 95, 353, 20},
                        {"KGLD TO KHYS", 118, 101, 355, 20},
                        {"KHYS TO KSLN", 76, 89, 356, 20}};
    for (int i = 0; i < 3; ++i) {
        const Leg& l = legs[i];
        EXPECT_TRUE(t.wait_until([&] { return worksheet_row_shows(t, i, l); }, kStepTimeout))
            << l.name << "\n"
            << t.screen_text();
    }
    t.key(Key::Esc);
    const auto end = t.wait_exit(kExitTimeout);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited && end->code == 0) << end->describe();
}

// Each refusal says where, and no trip file is left behind.
TEST_F(WindsAloftImport, ARefusedBulletinWritesNothing) {
    std::string bad = kBulletin;
    bad.replace(bad.find("0120-05"), 7, "0I20-05");
    std::ofstream(dir() / "bad.txt") << bad;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } const cases[] = {
        {{"--winds-aloft", "bad.txt", "--station", "DEN", "--altitude", "10500"},
         "corvalo-import: bad.txt:8:27: \"0I20-05\" holds \"I\" where a digit belongs"},
        {{"--winds-aloft", "fd.txt", "--station", "ORD", "--altitude", "10500"},
         "corvalo-import: fd.txt: the station ORD is not in the bulletin: its table,"},
        {{"--winds-aloft", "fd.txt", "--station", "DEN", "--altitude", "6000"},
         "corvalo-import: fd.txt:8: no forecast at 6000 ft: DEN has 9000"},
        {{"--winds-aloft", "none.txt", "--station", "DEN", "--altitude", "6000"},
         "corvalo-import: none.txt: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"east.txt", "WX"});
        std::string screen;
        const ExitStatus st = import(args, &screen);
        EXPECT_TRUE(st.exited && st.code == 1) << st.describe() << "\n" << screen;
        EXPECT_NE(screen.find(c.says), std::string::npos) << c.says << "\n" << screen;
        EXPECT_FALSE(fs::exists(dir() / "WX")) << c.says;
    }
}

}  // namespace
}  // namespace e2e::forms
