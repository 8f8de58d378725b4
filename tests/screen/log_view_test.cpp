// The on-screen flight log, drawn from a flight state filled by hand into a
// bare window shaped like the Flight Log window, and compared with the page
// as grids: rows of text, each under a row of keys naming its cells'
// attributes.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "support/flight_log_window.h"
#include "support/kit_fixture.h"
#include "support/sample_flights.h"
#include "support/screen_route.h"

namespace {

using enum ColourRole;

// The keys of the grids: plain, a segment's name, the rest of its row, the
// totals, the summary, the fuel reminder, a warning, the rule's alert, a
// default-data notice, and blank (black on black: the wiped warnings).
const std::map<char, int> kKeys = {{'.', attr_of(Plain)},      {'n', attr_of(LogName)},
                                   {'r', attr_of(LogRow)},     {'t', attr_of(LogTotal)},
                                   {'s', attr_of(LogSummary)}, {'m', attr_of(LogReminder)},
                                   {'w', attr_of(LogWarning)}, {'A', attr_of(LogAlert)},
                                   {'N', attr_of(LogNotice)},  {'k', attr_of(Blank)}};

// Page rows from `top`, column `left` on: each row's text, then its keys.
ExpectedScreen page_rows(int top, int left, const std::vector<std::string>& rows) {
    return grid(top, left, kKeys, rows);
}

// `count` whole rows of blanks in the plain colour.
ExpectedScreen plain_rows(int top, int count, int width) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        rows.emplace_back(static_cast<std::size_t>(width), ' ');
        rows.emplace_back(static_cast<std::size_t>(width), '.');
    }
    return page_rows(top, 0, rows);
}

// one_leg_flight's log from page row 3, the whole page width: no RD after the
// last segment, no time remaining after it, no hours under an hour, no
// warnings (their four rows wiped to black on black).
const std::vector<std::string> kOneLegLog = {
    " SEGMENT                    NM  RD  MC  WD  WS WC  MH  GS  ETE   ETR   EFC                ",
    "..........................................................................................",
    "--------------------------------------------------------------------------------          ",
    "..........................................................................................",
    "KJOT TO KTOK                45      90 180  15  7  97 110   :24        3.2                ",
    "nnnnnnnnnnnn...............rrr.....rrr.rrr..rrrrr.rrr.rrr...rrr......rrrrr................",
    "--------------------------------------------------------------------------------------    ",
    "..........................................................................................",
    "                TOTALS ->>  45                        110   :32        4.9                ",
    "...........................ttt........................ttt...ttt......ttttt................",
    " AIRCRAFT SELECTION   TRUE AIRSPEED  CRUISE ALTITUDE   % POWER (BHP)                      ",
    "..........................................................................................",
    " CESSNA 172                118            5500               65                           ",
    ".ssssssssssssssss........sssss...........sssss..............sss...........................",
    " ---------------ATMOSPHERIC DATA---------------                                           ",
    "..........................................................................................",
    "    13  is standard temperature (celcius): for takeoff                                    ",
    "..........................................................................................",
    "    -5  actual degrees above/below standard: for takeoff                                  ",
    "..........................................................................................",
    "  1395  density altitude: at departure airport                                            ",
    "..........................................................................................",
    "     5  is standard temperature (celcius): for cruise                                     ",
    "..........................................................................................",
    "    10  actual degrees above/below standard: for cruise                                   ",
    "..........................................................................................",
    "  6710  density altitude: at cruise altitude                                              ",
    "..........................................................................................",
    " ---------------DEPART DATA---------------                                                ",
    "..........................................................................................",
    "    73  recommended departure climb speed                                                 ",
    "..........................................................................................",
    "   700  departure rate of climb                                                           ",
    "..........................................................................................",
    " ---------------CRUISE DATA---------------                                                ",
    "..........................................................................................",
    "   520  at cruise rate of climb                                                           ",
    "..........................................................................................",
    "    75  at cruise climb speed                                                             ",
    "..........................................................................................",
    "   118  at cruise true airspeed                                                           ",
    "..........................................................................................",
    "   8.4  at cruise fuel consumption                                                        ",
    "..........................................................................................",
    " --------------------CLIMB/DESCENT DATA---------------                                    ",
    "..........................................................................................",
    " Required climb distance ->   8 NM using takeoff rate of climb                            ",
    "..........................................................................................",
    " Required descent distance ->  24 NM using a 500 FPM descent rate                         ",
    "..........................................................................................",
    " Don't forget to add the START TAXI and TAKEOFF fuel to the total fuel                    ",
    ".mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm....................",
    "                                                                                          ",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..........................................",
    "                                                                                          ",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.................................",
    "                                                                                          ",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..........................................",
    "                                                                                          ",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......................................",
};

// Eight legs (rows 3 to 16): the rule's warning, ETE and ETR in every form
// the fields take, the rows and the summary moved down.
const std::vector<std::string> kEightLegLog = {
    " SEGMENT                    NM  RD  MC  WD  WS WC  MH  GS  ETE   ETR   EFC                ",
    "..........................................................................................",
    "---------------------- WARNING: SEE BOTTOM OF THIS PAGE ------------------------          ",
    "......................AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA..................................",
    "LEG 1                       10 170  90 270  12  3  93 100  1:05  3:20  9.9                ",
    "nnnnn......................rrr.rrr.rrr.rrr..rrrrr.rrr.rrr.rrrrr.rrrrrrrrrr................",
    "LEG 2                       11 150  91 270  12 -4  86 120   :09  2     2.0                ",
    "nnnnn......................rrr.rrr.rrr.rrr..rrrrr.rrr.rrr...rrr.rr...rrrrr................",
    "LEG 3                       12 140  92 270  12  0   0  95  1     1:40 12.9                ",
    "nnnnn......................rrr.rrr.rrr.rrr..rrrrr.rrr.rrr.rr....rrrrrrrrrr................",
    "LEG 4                       13 100  93 270  12 12 360 240   :40   :09  0.5                ",
    "nnnnn......................rrr.rrr.rrr.rrr..rrrrr.rrr.rrr...rrr...rrrrrrrr................",
    "LEG 5                       14  60  94 270  12  1   1  60         :59  0.1                ",
    "nnnnn......................rrr.rrr.rrr.rrr..rrrrr.rrr.rrr.........rrrrrrrr................",
    "LEG 6                       15  30  95 270  12  2   2 150   :10   :10  1.0                ",
    "nnnnn......................rrr.rrr.rrr.rrr..rrrrr.rrr.rrr...rrr...rrrrrrrr................",
    "LEG 7                       16   5  96 270  12  3   3 300   :59   :01  4.4                ",
    "nnnnn......................rrr.rrr.rrr.rrr..rrrrr.rrr.rrr...rrr...rrrrrrrr................",
    "LEG 8                       17      97 270  12  4   4 999 10:01      123.4                ",
    "nnnnn......................rrr.....rrr.rrr..rrrrr.rrr.rrr.rrrrr......rrrrr................",
    "--------------------------------------------------------------------------------------    ",
    "..........................................................................................",
    "                TOTALS ->> 108                        110  3:00      154.2                ",
    "...........................ttt........................ttt.ttttt......ttttt................",
    " AIRCRAFT SELECTION   TRUE AIRSPEED  CRUISE ALTITUDE   % POWER (BHP)                      ",
    "..........................................................................................",
    " CESSNA 172                118            5500               65                           ",
    ".ssssssssssssssss........sssss...........sssss..............sss...........................",
};
// ... and its last rows (35 to 39): the density-altitude warning alone.
const std::vector<std::string> kEightLegLogEnd = {
    " Don't forget to add the START TAXI and TAKEOFF fuel to the total fuel                    ",
    ".mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm....................",
    "                                                                                          ",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..........................................",
    "                                                                                          ",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.................................",
    " WARNING: Performance Data WILL NOT be accurate!                                          ",
    ".wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..........................................",
    " Density Altitude Exceeds Limits of Performance Data                                      ",
    ".wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww......................................",
};

class LogViewTest : public KitTest {
   protected:
    void SetUp() override {
        KitTest::SetUp();
        reset_flight_state(fs);
        reset_screen_state(scr);
        open_flight_log();
        one_leg_flight(fs);
    }
    void TearDown() override {
        close_flight_log();
        KitTest::TearDown();
    }

    testing::AssertionResult PageShows(const ExpectedScreen& want) const {
        return ::Shows(PageView(scr.win), want);
    }
};

TEST_F(LogViewTest, OneSegmentRoute) {
    draw_flight_log();
    EXPECT_TRUE(PageShows(page_rows(3, 0, kOneLegLog)));
    // The places of the default-data notices are blank.
    EXPECT_TRUE(PageShows(page_rows(0, 36,
                                    {std::string(28, ' '), std::string(28, 'k'),
                                     std::string(25, ' ') + "   ", std::string(25, 'k') + "..."})));
}

TEST_F(LogViewTest, EightSegmentRouteWithTimeFields) {
    // ETE and ETR hours and minutes in every form the fields take.
    set_calculated_legs(
        fs, {{{"LEG 1", 10, 90, 270, 12}, 170, 3, 93, 100, 1, 5, 3, 20, 9.9f},  // 1:05, ETR 3:20
             {{"LEG 2", 11, 91, 270, 12}, 150, -4, 86, 120, 0, 9, 2, 0, 2.0f},  // :09, ETR 2
             {{"LEG 3", 12, 92, 270, 12}, 140, 0, 0, 95, 1, 0, 1, 40, 12.96f},  // 1, nothing after
             {{"LEG 4", 13, 93, 270, 12}, 100, 12, 360, 240, 0, 40, 0, 9, 0.5f},  // :40, ETR :09
             // under a minute: empty; ETR :59
             {{"LEG 5", 14, 94, 270, 12}, 60, 1, 1, 60, 0, 0.5f, 0, 59.5f, 0.1f},
             {{"LEG 6", 15, 95, 270, 12}, 30, 2, 2, 150, 0, 10, 0, 10, 1.0f},  // :10 and :10
             {{"LEG 7", 16, 96, 270, 12}, 5, 3, 3, 300, 0, 59, 0, 1, 4.4f},
             {{"LEG 8", 17, 97, 270, 12}, 0, 4, 4, 999, 10, 1, 0, 0, 123.45f}});  // two-digit hours
    fs.n = 8;
    fs.totaldistance = 108;
    fs.totalhours = 3;
    fs.totalminutes = 0;
    fs.totalfuel = 154.25f;
    fs.takeoff_density_alt = 14000;  // so that the last warning line is drawn
    draw_flight_log();
    EXPECT_TRUE(PageShows(page_rows(3, 0, kEightLegLog)));
    EXPECT_TRUE(PageShows(page_rows(35, 0, kEightLegLogEnd)));
}

TEST_F(LogViewTest, TotalOfFiftyNineAndAHalfMinutes) {
    fs.totalhours = 0;
    fs.totalminutes = 59.5f;
    draw_flight_log();
    EXPECT_TRUE(PageShows(page_rows(7, 54, {"110   :59", "ttt...ttt"})));
    fs.totalminutes = 0;
    draw_flight_log();
    EXPECT_TRUE(PageShows(page_rows(7, 54, {"110   :00", "ttt...ttt"})));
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
    // A warning line from column 1, and the plain column after the widest.
    auto warning = [](bool shown, std::string text, std::vector<std::string>* rows) {
        const std::size_t n = text.size();
        if (!shown) text.assign(n, ' ');
        rows->push_back(text + std::string(57 - n, ' '));
        rows->push_back(std::string(n, shown ? 'w' : 'k') + std::string(57 - n, '.'));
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
        // The rule under the headings carries the pointer to the warnings.
        EXPECT_TRUE(PageShows(
            page_rows(4, 21,
                      {any ? "- WARNING: SEE BOTTOM OF THIS PAGE -" : std::string(36, '-'),
                       any ? "." + std::string(34, 'A') + "." : std::string(36, '.')})));
        std::vector<std::string> rows;
        warning(c.temperature, "WARNING: Performance Data WILL NOT be accurate!", &rows);
        warning(c.temperature, "Due to Extreme Temperature, Flight is NOT recommended!!!", &rows);
        warning(c.density, "WARNING: Performance Data WILL NOT be accurate!", &rows);
        warning(c.density, "Density Altitude Exceeds Limits of Performance Data", &rows);
        EXPECT_TRUE(PageShows(page_rows(29, 1, rows)));
    }
}

TEST_F(LogViewTest, DefaultDataNoticesAndTheirWiping) {
    const std::string climb = "Default Climb Out Data Used!", cruise = "Default Cruise Data Used!";
    const std::string no_climb(28, ' '), no_cruise = std::string(25, ' ') + "   ";
    const std::string noticed(28, 'N'), blank(28, 'k');
    const std::string cruise_noticed = std::string(25, 'N') + "...",
                      cruise_blank = std::string(25, 'k') + "...";

    fs.climbdefault = 1;
    draw_flight_log();
    EXPECT_TRUE(PageShows(page_rows(0, 36, {climb, noticed, no_cruise, cruise_blank})));

    fs.d = 1;
    draw_flight_log();
    EXPECT_TRUE(PageShows(page_rows(0, 36, {climb, noticed, cruise + "   ", cruise_noticed})));
    // With default cruise data the power shown is the default record's.
    EXPECT_TRUE(PageShows(page_rows(9, 59, {"  55 ", ".sss."})));

    fs.climbdefault = 0;
    fs.d = 0;
    draw_flight_log();
    EXPECT_TRUE(PageShows(page_rows(0, 36, {no_climb, blank, no_cruise, cruise_blank})));
    EXPECT_TRUE(PageShows(page_rows(9, 59, {"  65 ", ".sss."})));
}

TEST_F(LogViewTest, ShorterLogAfterALongerOneLeavesNothingBehind) {
    fs.n = 8;
    for (int i = 1; i < 8; ++i) set_segment(i, {"OLD LEG", 10, 90, 0, 0});
    fs.temp_difference_cruise = 35;
    fs.cruise_density_alt = 16000;
    draw_flight_log();
    ASSERT_EQ(PageView(scr.win).text(39, 1, 10), "Density Al");

    one_leg_flight(fs);
    draw_flight_log();
    EXPECT_TRUE(PageShows(page_rows(3, 0, kOneLegLog)));  // the summary moved up over the old rows
    EXPECT_TRUE(PageShows(plain_rows(33, 15, 90)));
}

TEST_F(LogViewTest, NameWithoutItsEndStopsAtItsField) {
    std::memset(fs.segment[0].name, 'N', sizeof fs.segment[0].name);
    draw_flight_log();
    // The 31st character, then nothing read beyond the field.
    EXPECT_TRUE(PageShows(page_rows(5, 0, {std::string(27, 'N') + " 45N ", std::string(32, '?')})));
}

TEST_F(LogViewTest, TheLogShowsWhenTheDrawingEnds) {
    draw_flight_log();
    const int presents = backend.presents;
    vcUpdateVIO();
    EXPECT_EQ(backend.presents, presents + 1);  // updates are not left held back
    // Page row 5 sits on screen row 1 + 1 + 5.
    EXPECT_TRUE(Shows({.top = 7,
                       .left = 0,
                       .text = {"│KJOT TO KTOK "},
                       .attrs = {"?nnnnnnnnnnnn."},
                       .keys = kKeys}));
}

}  // namespace
