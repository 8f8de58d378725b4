// The on-screen flight log, drawn from a flight state filled by hand into a
// bare window shaped like the Flight Log window.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/flight_state.h"
#include "screens/screens.h"
#include "support/data_files.h"
#include "support/flight_log_window.h"
#include "support/kit_fixture.h"
#include "support/route.h"
#include "support/scratch_dir.h"

namespace {

using enum ColourRole;

// A line of `width` blanks with texts placed at their columns.
std::string line(std::vector<std::pair<int, std::string>> parts, int width) {
    std::string s(static_cast<std::size_t>(width), ' ');
    for (const auto& [col, t] : parts) s.replace(static_cast<std::size_t>(col), t.size(), t);
    return s;
}

struct Results {
    int16_t rd, wc, mh, gs;
    float ete_h, ete_m, etr_h, etr_m, fuel;
};

void set_results(int i, const Results& r) {
    fs.rem_distc[i] = r.rd;
    fs.correction[i] = r.wc;
    fs.course[i] = r.mh;
    fs.groundspeed[i] = r.gs;
    fs.leghours[i] = r.ete_h;
    fs.legminutes[i] = r.ete_m;
    fs.rem_hours[i] = r.etr_h;
    fs.rem_minutes[i] = r.etr_m;
    fs.legfuel[i] = r.fuel;
}

class LogViewTest : public KitTest {
   protected:
    void SetUp() override {
        KitTest::SetUp();
        reset_flight_state(fs);
        open_flight_log();
        one_segment_flight();
    }
    void TearDown() override {
        close_flight_log();
        KitTest::TearDown();
    }

    void one_segment_flight() {
        std::strcpy(fs.aircrft, "CESSNA 172");
        set_segment(0, {"KJOT TO KTOK", 45, 90, 180, 15});
        set_results(0, {0, 7, 97, 110, 0, 24, 0, 0, 3.27f});
        fs.n = 1;
        fs.totaldistance = 45;
        fs.grdspeedavg = 110;
        fs.totalhours = 0;
        fs.totalminutes = 32.57f;
        fs.totalfuel = 4.91f;
        fs.cruise_tas = 118;
        fs.crz_alt = 5500;
        fs.perform.bhp = 65;
        fs.defaults.bhp = 55;
        fs.takeoff_stand_temp = 13;
        fs.temp_difference_takeoff = -5;
        fs.takeoff_density_alt = 1395;
        fs.cruise_stand_temp = 5;
        fs.temp_difference_cruise = 10;
        fs.cruise_density_alt = 6710;
        fs.depart_cs = 73;
        fs.depart_rc = 700;
        fs.cruise_rc = 520;
        fs.cruise_cs = 75;
        fs.cruise_fc = 8.46;
        fs.climb_distance = 8.571f;
        fs.descent_distance = 24.0f;
    }

    std::string page(int row, int col, int len) const { return page_text(fs.win, row, col, len); }
    uint8_t at(int row, int col) const { return fs.win->cell(row, col).attr; }
    // True when cells col..col+len-1 of `row` all have `attr`.
    bool coloured(int row, int col, int len, uint8_t attr) const {
        for (int c = col; c < col + len; ++c)
            if (at(row, c) != attr) return false;
        return true;
    }
};

TEST_F(LogViewTest, OneSegmentRoute) {
    draw_flight_log();

    EXPECT_EQ(page(3, 0, 75),
              " SEGMENT                    NM  RD  MC  WD  WS WC  MH  GS  ETE   ETR   EFC ");
    EXPECT_EQ(page(4, 0, 81), std::string(80, '-') + " ");
    EXPECT_TRUE(coloured(4, 0, 80, attr_of(Plain)));

    EXPECT_EQ(page(5, 0, 76), line({{0, "KJOT TO KTOK"},
                                    {27, " 45"},
                                    {35, " 90"},
                                    {39, "180"},
                                    {44, "15"},
                                    {46, "  7"},
                                    {50, " 97"},
                                    {54, "110"},
                                    {60, ":24"},
                                    {69, "  3.2"}},
                                   76));
    EXPECT_TRUE(coloured(5, 0, 12, attr_of(LogName)));
    EXPECT_TRUE(coloured(5, 27, 3, attr_of(LogRow)));
    EXPECT_TRUE(coloured(5, 31, 3, attr_of(Plain)));  // no RD after the last segment
    for (int col : {35, 39, 46, 50, 54}) EXPECT_TRUE(coloured(5, col, 3, attr_of(LogRow))) << col;
    EXPECT_TRUE(coloured(5, 44, 2, attr_of(LogRow)));
    EXPECT_TRUE(coloured(5, 42, 2, attr_of(Plain)));
    EXPECT_TRUE(coloured(5, 60, 3, attr_of(LogRow)));
    EXPECT_TRUE(coloured(5, 64, 5, attr_of(Plain)));  // no time remaining
    EXPECT_TRUE(coloured(5, 69, 5, attr_of(LogRow)));

    EXPECT_EQ(page(6, 0, 87), std::string(86, '-') + " ");
    EXPECT_EQ(page(7, 0, 75), line({{0, "                TOTALS ->>"},
                                    {27, " 45"},
                                    {54, "110"},
                                    {60, ":32"},
                                    {69, "  4.9"}},
                                   75));
    EXPECT_TRUE(coloured(7, 0, 26, attr_of(Plain)));
    EXPECT_TRUE(coloured(7, 27, 3, attr_of(LogTotal)));
    EXPECT_TRUE(coloured(7, 54, 3, attr_of(LogTotal)));
    EXPECT_TRUE(coloured(7, 58, 2, attr_of(Plain)));  // under an hour
    EXPECT_TRUE(coloured(7, 60, 3, attr_of(LogTotal)));
    EXPECT_TRUE(coloured(7, 69, 5, attr_of(LogTotal)));

    EXPECT_EQ(page(8, 0, 70), line({{1, "AIRCRAFT SELECTION"},
                                    {22, "TRUE AIRSPEED"},
                                    {37, "CRUISE ALTITUDE"},
                                    {54, " % POWER (BHP)"}},
                                   70));
    EXPECT_EQ(page(9, 0, 64),
              line({{1, "CESSNA 172"}, {25, "  118"}, {41, " 5500"}, {60, " 65"}}, 64));
    EXPECT_TRUE(coloured(9, 1, 16, attr_of(LogSummary)));
    EXPECT_TRUE(coloured(9, 25, 5, attr_of(LogSummary)));
    EXPECT_TRUE(coloured(9, 60, 3, attr_of(LogSummary)));

    // Values at column 1 ("#####"), labels at column 8.
    const std::vector<std::string> rows = {
        " ---------------ATMOSPHERIC DATA---------------",
        "    13  is standard temperature (celcius): for takeoff",
        "    -5  actual degrees above/below standard: for takeoff",
        "  1395  density altitude: at departure airport",
        "     5  is standard temperature (celcius): for cruise",
        "    10  actual degrees above/below standard: for cruise",
        "  6710  density altitude: at cruise altitude",
        " ---------------DEPART DATA---------------",
        "    73  recommended departure climb speed",
        "   700  departure rate of climb",
        " ---------------CRUISE DATA---------------",
        "   520  at cruise rate of climb",
        "    75  at cruise climb speed",
        "   118  at cruise true airspeed",
        "   8.4  at cruise fuel consumption",
        " --------------------CLIMB/DESCENT DATA---------------",
        " Required climb distance ->   8 NM using takeoff rate of climb",
        " Required descent distance ->  24 NM using a 500 FPM descent rate",
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int row = 10 + static_cast<int>(k);
        EXPECT_EQ(page(row, 0, static_cast<int>(rows[k].size()) + 1), rows[k] + " ") << row;
        EXPECT_TRUE(coloured(row, 0, static_cast<int>(rows[k].size()), attr_of(Plain))) << row;
    }
    const std::string reminder =
        "Don't forget to add the START TAXI and TAKEOFF fuel to the total fuel";
    const int reminder_len = static_cast<int>(reminder.size());
    EXPECT_EQ(page(28, 0, reminder_len + 2), " " + reminder + " ");
    EXPECT_TRUE(coloured(28, 1, reminder_len, attr_of(LogReminder)));
    // No warnings: the four wiping rows are black on black.
    const int wipe[] = {47, 56, 47, 51};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(page(29 + k, 1, wipe[k]), std::string(static_cast<std::size_t>(wipe[k]), ' '));
        EXPECT_TRUE(coloured(29 + k, 1, wipe[k], attr_of(Blank))) << k;
    }
    EXPECT_EQ(page(4, 22, 34), std::string(34, '-'));
    EXPECT_EQ(page(0, 36, 28), std::string(28, ' '));
    EXPECT_EQ(page(1, 36, 25), std::string(25, ' '));
}

TEST_F(LogViewTest, EightSegmentRouteWithTimeFields) {
    // ETE and ETR hours and minutes in every form the fields take.
    const Results results[8] = {
        {170, 3, 93, 100, 1, 5, 3, 20, 9.9f},     // 1:05, ETR 3:20
        {150, -4, 86, 120, 0, 9, 2, 0, 2.0f},     // :09, ETR 2 with no minutes
        {140, 0, 0, 95, 1, 0, 1, 40, 12.96f},     // 1 and nothing after it
        {100, 12, 360, 240, 0, 40, 0, 9, 0.5f},   // :40, ETR :09
        {60, 1, 1, 60, 0, 0.5f, 0, 59.5f, 0.1f},  // under a minute: empty; ETR :59
        {30, 2, 2, 150, 0, 10, 0, 10, 1.0f},      // :10 and :10
        {5, 3, 3, 300, 0, 59, 0, 1, 4.4f},
        {0, 4, 4, 999, 10, 1, 0, 0, 123.45f},  // two-digit hours
    };
    for (int i = 0; i < 8; ++i) {
        std::string name = "LEG " + std::to_string(i + 1);
        set_segment(
            i, {name.c_str(), static_cast<int16_t>(10 + i), static_cast<int16_t>(90 + i), 270, 12});
        set_results(i, results[i]);
    }
    fs.n = 8;
    fs.totaldistance = 108;
    fs.totalhours = 3;
    fs.totalminutes = 0;
    fs.totalfuel = 154.25f;
    fs.takeoff_density_alt = 14000;  // so that the last warning line is drawn
    draw_flight_log();

    struct Row {
        const char* ete;   // columns 58..62
        const char* etr;   // columns 64..68
        const char* fuel;  // columns 69..73
    };
    const Row want[8] = {
        {" 1:05", " 3:20", "  9.9"}, {"  :09", " 2   ", "  2.0"}, {" 1   ", " 1:40", " 12.9"},
        {"  :40", "  :09", "  0.5"}, {"     ", "  :59", "  0.1"}, {"  :10", "  :10", "  1.0"},
        {"  :59", "  :01", "  4.4"}, {"10:01", "     ", "123.4"},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page(5 + i, 0, 5), "LEG " + std::to_string(i + 1));
        EXPECT_EQ(page(5 + i, 58, 5), want[i].ete);
        EXPECT_EQ(page(5 + i, 64, 5), want[i].etr);
        EXPECT_EQ(page(5 + i, 69, 5), want[i].fuel);
    }
    EXPECT_EQ(page(5, 31, 3), "170");
    EXPECT_EQ(page(6, 46, 3), " -4");
    EXPECT_EQ(page(7, 50, 3), "  0");
    EXPECT_EQ(page(8, 50, 3), "360");
    EXPECT_EQ(page(11, 27, 7), " 16   5");
    EXPECT_EQ(page(12, 27, 7), " 17    ");  // nothing left after the last segment
    EXPECT_EQ(page(12, 54, 3), "999");
    EXPECT_EQ(page(13, 0, 87), std::string(86, '-') + " ");  // row N + 5
    EXPECT_EQ(page(14, 0, 26), "                TOTALS ->>");
    EXPECT_EQ(page(14, 58, 5), " 3:00");  // total minutes always shown
    EXPECT_EQ(page(14, 69, 5), "154.2");
    EXPECT_EQ(page(15, 1, 18), "AIRCRAFT SELECTION");
    EXPECT_EQ(page(35, 1, 10), "Don't forg");
    EXPECT_EQ(page(37, 1, 47), std::string(47, ' '));
    EXPECT_EQ(page(38, 1, 47), "WARNING: Performance Data WILL NOT be accurate!");
    EXPECT_EQ(page(39, 1, 51), "Density Altitude Exceeds Limits of Performance Data");
    EXPECT_TRUE(coloured(39, 1, 51, attr_of(LogWarning)));
}

TEST_F(LogViewTest, TotalOfFiftyNineAndAHalfMinutes) {
    fs.totalhours = 0;
    fs.totalminutes = 59.5f;
    draw_flight_log();
    EXPECT_EQ(page(7, 58, 5), "  :59");
    fs.totalminutes = 0;
    draw_flight_log();
    EXPECT_EQ(page(7, 58, 5), "  :00");
}

TEST_F(LogViewTest, WarningsAtTheirThresholds) {
    struct Case {
        int16_t dev_takeoff, dev_cruise, da_takeoff, da_cruise;
        bool temperature, density;
    };
    const Case cases[] = {
        {30, 0, 0, 0, true, false},         {-30, 0, 0, 0, true, false},
        {0, 30, 0, 0, true, false},         {0, -30, 0, 0, true, false},
        {29, -29, 0, 0, false, false},      {-29, 29, 0, 0, false, false},
        {0, 0, 14000, 0, false, true},      {0, 0, 0, 14000, false, true},
        {0, 0, 13999, 13999, false, false}, {31, 0, 0, 20000, true, true},
        {0, 0, -14000, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dev_takeoff << " " << c.dev_cruise << " "
                                        << c.da_takeoff << " " << c.da_cruise);
        fs.temp_difference_takeoff = c.dev_takeoff;
        fs.temp_difference_cruise = c.dev_cruise;
        fs.takeoff_density_alt = c.da_takeoff;
        fs.cruise_density_alt = c.da_cruise;
        draw_flight_log();
        const bool any = c.temperature || c.density;
        EXPECT_EQ(page(4, 22, 34),
                  any ? " WARNING: SEE BOTTOM OF THIS PAGE " : std::string(34, '-'));
        EXPECT_EQ(at(4, 22), any ? attr_of(LogAlert) : attr_of(Plain));
        EXPECT_EQ(page(4, 21, 1), "-");
        EXPECT_EQ(page(4, 56, 1), "-");

        EXPECT_EQ(page(29, 1, 47), c.temperature ? "WARNING: Performance Data WILL NOT be accurate!"
                                                 : std::string(47, ' '));
        EXPECT_EQ(page(30, 1, 56), c.temperature
                                       ? "Due to Extreme Temperature, Flight is NOT recommended!!!"
                                       : std::string(56, ' '));
        EXPECT_EQ(at(29, 1), c.temperature ? attr_of(LogWarning) : attr_of(Blank));
        EXPECT_EQ(page(31, 1, 47), c.density ? "WARNING: Performance Data WILL NOT be accurate!"
                                             : std::string(47, ' '));
        EXPECT_EQ(page(32, 1, 51), c.density ? "Density Altitude Exceeds Limits of Performance Data"
                                             : std::string(51, ' '));
        EXPECT_EQ(at(32, 51), c.density ? attr_of(LogWarning) : attr_of(Blank));
    }
}

TEST_F(LogViewTest, DefaultDataNoticesAndTheirWiping) {
    fs.climbdefault = 1;
    draw_flight_log();
    EXPECT_EQ(page(0, 36, 28), "Default Climb Out Data Used!");
    EXPECT_TRUE(coloured(0, 36, 28, attr_of(LogNotice)));
    EXPECT_EQ(page(1, 36, 25), std::string(25, ' '));
    EXPECT_TRUE(coloured(1, 36, 25, attr_of(Blank)));

    fs.d = 1;
    draw_flight_log();
    EXPECT_EQ(page(1, 36, 25), "Default Cruise Data Used!");
    EXPECT_TRUE(coloured(1, 36, 25, attr_of(LogNotice)));
    // With default cruise data the power shown is the default record's.
    EXPECT_EQ(page(9, 60, 3), " 55");

    fs.climbdefault = 0;
    fs.d = 0;
    draw_flight_log();
    EXPECT_EQ(page(0, 36, 28), std::string(28, ' '));
    EXPECT_TRUE(coloured(0, 36, 28, attr_of(Blank)));
    EXPECT_EQ(page(1, 36, 25), std::string(25, ' '));
    EXPECT_EQ(page(9, 60, 3), " 65");
}

TEST_F(LogViewTest, ShorterLogAfterALongerOneLeavesNothingBehind) {
    fs.n = 8;
    for (int i = 1; i < 8; ++i) set_segment(i, {"OLD LEG", 10, 90, 0, 0});
    fs.temp_difference_cruise = 35;
    fs.cruise_density_alt = 16000;
    draw_flight_log();
    ASSERT_EQ(page(39, 1, 10), "Density Al");

    one_segment_flight();
    for (int i = 1; i < 8; ++i) set_segment(i, {"", 0, 0, 0, 0});
    draw_flight_log();
    for (int r = 33; r <= 47; ++r) EXPECT_EQ(page(r, 0, 90), std::string(90, ' ')) << r;
    EXPECT_EQ(page(12, 0, 14), "    -5  actual");  // the summary moved up over the old rows
}

TEST_F(LogViewTest, NameWithoutItsEndStopsAtItsField) {
    std::memset(fs.segment[0].name, 'N', sizeof fs.segment[0].name);
    draw_flight_log();
    EXPECT_EQ(page(5, 0, 27), std::string(27, 'N'));
    EXPECT_EQ(page(5, 30, 2), "N ");  // the 31st character, then nothing read beyond the field
}

TEST_F(LogViewTest, TheLogShowsWhenTheDrawingEnds) {
    draw_flight_log();
    const int presents = backend.presents;
    vcUpdateVIO();
    EXPECT_EQ(backend.presents, presents + 1);  // updates are not left held back
    // Page row 5 sits on screen row 1 + 1 + 5.
    EXPECT_EQ(text(7, 1, 12), "KJOT TO KTOK");
    EXPECT_EQ(attr(7, 1), attr_of(LogName));
}

TEST_F(LogViewTest, NoWindowNoDrawing) {
    fs.win = nullptr;
    draw_flight_log();  // nothing to draw into; must not fail
    SUCCEED();
}

}  // namespace
