// CALC on the real planner: a flight typed through the three forms and calculated with the
// shipped aircraft data, the log as it shows and scrolls, the error dialogs in the order a
// calculation raises them, and the notices and warnings at their thresholds with data files
// written for the purpose.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "screens/colour_roles.h"
#include "support/data_files.h"
#include "support/messages.h"
#include "support/route.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "support/three_legs_log.h"

namespace e2e::forms {
namespace {

constexpr int kCalcButton = 3;

// ---- a flight as the pilot enters it

struct Flight {
    int aircraft = 1;  // entry of the aircraft list: CESSNA 172
    int rpm = 2400;
    int mp = 0;
    int cruise = 5000;
    int dep_temp = 60, crz_temp = 40;  // °F
    int dep_elev = 1000, arr_elev = 1000;
    std::vector<Leg> legs;
};

int mp_entry(int mp) {
    return mp == 0 ? 0 : mp <= 26 ? mp - 15 : mp - 16;  // 27 is not offered
}

std::string placed(std::vector<std::pair<int, std::string>> parts, int width) {
    std::string s(static_cast<size_t>(width), ' ');
    for (const auto& [col, text] : parts) s.replace(static_cast<size_t>(col), text.size(), text);
    return s;
}

// ---- the planner, with the ways a pilot drives it to a calculation

class CalcSession : public FormSession {
   protected:
    void SetUp() override { start({}); }

    // The planner started afresh, with these settings besides a silent alarm, at its
    // first screen.
    void start(std::vector<std::pair<std::string, std::string>> env) {
        Options options;
        options.env = {{"CORVALO_ALARM_MS", "0"}};
        options.env.insert(options.env.end(), env.begin(), env.end());
        t_ = start_talvern(options);
        ASSERT_EQ(t_->error(), "");
        ASSERT_TRUE(EventuallyFocused(*t_, performance_objects()[kAircraft], kStartTimeout));
        t_->settle();
    }

    std::string dir() const { return t_->dir(); }

    void choose(int entry) { forms::choose(t(), entry); }
    void type_number(int value) { forms::type_number(t(), value); }

    // From the start screen through the worksheet to the Flight Log window.
    void enter(const Flight& f) {
        choose(f.aircraft);
        choose((f.rpm - 2000) / 100);
        choose(mp_entry(f.mp));
        choose((f.cruise - 2000) / 1000);
        choose((f.dep_temp + 20) / 10);
        choose((f.crz_temp + 20) / 10);
        type_number(f.dep_elev);
        type_number(f.arr_elev);
        keys(Key::Tab, kContinue - 8);
        ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kContinue]));
        t().key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kGetTrip]));

        type_legs(t(), f.legs);
        keys(Key::Tab, kDone - nav_field(static_cast<int>(f.legs.size()), 0));
        ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kDone]));
        t().key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kLogNew]));
        keys(Key::Tab, kCalcButton);
        ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kCalcButton]));
        t().settle();
    }

    void press_calc() { t().key(Key::Enter); }

    // The flight entered and calculated, with its log drawn.
    void calculate(const Flight& f) {
        ASSERT_NO_FATAL_FAILURE(enter(f));
        press_calc();
        ASSERT_TRUE(log_drawn()) << t().screen_text();
        t().settle();
    }

    bool log_drawn(int view_row = 0) {
        const At at = log_at(3, 1, view_row);
        return t().wait_for_text(at.row, at.col, "SEGMENT", kStepTimeout);
    }

    std::string log_text(int row, int col, int len, int view_row = 0) {
        const At at = log_at(row, col, view_row);
        return t().text(at.row, at.col, len);
    }
    int log_attr(int row, int col, int view_row = 0) {
        const At at = log_at(row, col, view_row);
        return t().attr(at.row, at.col);
    }

    // One click on the vertical scroll bar's track, below its thumb: a page down.
    void page_down() {
        slow_click(20, 79);
        t().settle();
    }

    bool help_is(const char* text, int attr) {
        std::string want(text);
        want.resize(80, ' ');
        return t().wait_until(
            [&] { return t().row_text(kHelpRow) == want && run_in(t(), kHelpRow, 0, 80, attr); },
            kStepTimeout);
    }
};

// ---- the error dialogs as they show

struct DialogLook {
    DialogMark mark;  // the dialog's name and the line naming the fault (its second)
    int top, left, bottom, right;
};

const DialogLook kNoMp{kNoMpMark, 7, 20, 13, 60};
const DialogLook kNoAirp{kNoAirpMark, 7, 20, 13, 60};
const DialogLook kCourseErr{kCourseErrMark, 7, 20, 16, 65};
const DialogLook kAltitudeError{kAltitudeErrorMark, 7, 15, 13, 65};
const DialogLook kElevationError{kElevationErrorMark, 7, 10, 13, 70};
const DialogLook kNoData{kNoDataMark, 7, 20, 13, 60};
const DialogLook kBadMilage{kBadMilageMark, 7, 15, 13, 65};
const DialogLook kFileError{kFileErrorMark, 5, 17, 20, 63};

bool shows(const Terminal& t, const DialogLook& d) {
    const int width = d.right - d.left + 1;
    return t.text(d.top + 2, d.left + 3, static_cast<int>(std::strlen(d.mark.line))) ==
               d.mark.line &&
           t.text(d.top, d.left + (width - 6) / 2, 6) == "Error!" &&
           t.attr(d.top + 2, d.left + 3) == attr_of(ColourRole::ErrorText) &&
           t.attr(d.top, d.left) == attr_of(ColourRole::ErrorBorder);
}

testing::AssertionResult EventuallyShowsDialog(Terminal& t, const DialogLook& d) {
    if (t.wait_until([&] { return shows(t, d); }, kStepTimeout)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << d.mark.name << " not shown\n" << t.screen_text();
}

// Answers each dialog in turn with a key. Each comes with its own alarm (one bell), which
// also tells two identical dialogs in a row apart; after the last one none is left.
void expect_dialogs(Terminal& t, const std::vector<const DialogLook*>& dialogs) {
    const int bells = t.bells();
    int k = 0;
    for (const DialogLook* d : dialogs) {
        SCOPED_TRACE(std::string(d->mark.name) + " #" + std::to_string(k + 1));
        ++k;
        ASSERT_TRUE(
            t.wait_until([&] { return shows(t, *d) && t.bells() == bells + k; }, kStepTimeout))
            << "bells " << t.bells() - bells << "\n"
            << t.screen_text();
        t.type(" ");
    }
    if (!dialogs.empty()) {
        const DialogLook& last = *dialogs.back();
        ASSERT_TRUE(t.wait_until([&] { return !shows(t, last); }, kStepTimeout)) << t.screen_text();
    }
    t.settle();
    EXPECT_EQ(t.bells() - bells, static_cast<int>(dialogs.size()));
}

// ---- a complete flight with the shipped data

// The three windless-sideways legs of the complete flight: winds straight on the nose, straight
// from behind and calm, so that every column follows from the data record without trigonometry.
const Flight kThreeLegs = [] {
    Flight f;
    f.legs = kThreeLegRoute;
    return f;
}();

using CompleteFlight = CalcSession;

// The log's colours: plain, segment name, segment row, totals, summary, reminder (as the
// name), blank, and the buttons, normal and focused.
const std::map<char, int> kLogKeys = {
    {'.', attr_of(ColourRole::Plain)},      {'n', attr_of(ColourRole::LogName)},
    {'r', attr_of(ColourRole::LogRow)},     {'t', attr_of(ColourRole::LogTotal)},
    {'s', attr_of(ColourRole::LogSummary)}, {'k', attr_of(ColourRole::Blank)},
    {'b', attr_of(ColourRole::Entry)},      {'F', attr_of(ColourRole::Focus)}};

// Cessna 172, 2400 rpm, 5000 ft, a standard day to the degree: the N file, with the climb record
// of 2400 rpm at the 2000 ft table altitude (record 5) and the cruise one (record 35). The winds
// lie along the courses, so every column follows from the two records by hand.
TEST_F(CompleteFlight, TheWholeLogAsCalculated) {
    // The window shows 21 page rows: the buttons and the log's first 18, then, a page down,
    // the log's last 10 over blank rows.
    std::vector<std::string> first_view = {
        "   NEW     NAV    PRINT   CALC                                                ",
        std::string(78, ' '),
        "          Save Trip    Exit                                                   "};
    first_view.insert(first_view.end(), kThreeLegsLogRows.begin(), kThreeLegsLogRows.begin() + 18);
    std::vector<std::string> second_view(kThreeLegsLogRows.begin() + 18, kThreeLegsLogRows.end());
    second_view.resize(21, std::string(78, ' '));
    ASSERT_NO_FATAL_FAILURE(calculate(kThreeLegs));
    EXPECT_TRUE(Shows(
        t(),
        {.top = 2,
         .left = 1,
         .text = first_view,
         .attrs =
             {
                 ".bbbbbbb.bbbbbbb.bbbbbbb.FFFFFFF....kkkkkkkkkkkkkkkkkkkkkkkkkkkk..............",
                 "....................................kkkkkkkkkkkkkkkkkkkkkkkkk.................",
                 ".........bbbbbbbbbbb..bbbbbb..................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "nnnnnnnnnnnnnnnnnnnnnnnnnnnrrr.rrr.rrr.rrr..rrrrr.rrr.rrr...rrr...rrrrrrrr....",
                 "nnnnnnnnnnnnnnnnnnnnnnnnnnnrrr.rrr.rrr.rrr..rrrrr.rrr.rrr...rrr...rrrrrrrr....",
                 "nnnnnnnnnnnnnnnnnnnnnnnnnnnrrr.....rrr.rrr..rrrrr.rrr.rrr...rrr......rrrrr....",
                 "..............................................................................",
                 "...........................ttt........................ttt...ttt......ttttt....",
                 "..............................................................................",
                 ".ssssssssssssssss........sssss...........sssss..............sss...............",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
             },
         .keys = kLogKeys}));

    // The rest of the page, a page down.
    page_down();
    EXPECT_TRUE(Shows(
        t(),
        {.top = 2,
         .left = 1,
         .text = second_view,
         .attrs =
             {
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 ".nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn........",
                 ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............................",
                 ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.....................",
                 ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............................",
                 ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..........................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
                 "..............................................................................",
             },
         .keys = kLogKeys}));
    EXPECT_EQ(t().bells(), 0);
}

// ---- routes of one and of eight segments

TEST_F(CalcSession, OneSegmentRoute) {
    Flight f;
    f.legs = {{"KJOT TO KTOK", 100, 90, 0, 0}};
    ASSERT_NO_FATAL_FAILURE(calculate(f));
    EXPECT_EQ(log_text(5, 0, 12), "KJOT TO KTOK");
    EXPECT_EQ(log_text(5, 31, 3), "   ");  // nothing left after the only segment
    EXPECT_EQ(log_text(5, 64, 5), "     ");
    EXPECT_EQ(log_text(6, 0, 78), std::string(78, '-'));
    EXPECT_EQ(log_text(7, 0, 26), "                TOTALS ->>");
    EXPECT_EQ(log_text(7, 27, 3), "100");
    EXPECT_EQ(log_text(8, 1, 18), "AIRCRAFT SELECTION");
}

// In a locale that writes numbers with a decimal comma the altimeter setting
// "29.92" is still 29.92 inches: the log is the one the C locale gives.
TEST_F(CalcSession, DecimalCommaLocaleGivesTheSameLog) {
    Flight f;
    f.legs = {{"KJOT TO KTOK", 100, 90, 0, 0}};
    ASSERT_NO_FATAL_FAILURE(calculate(f));
    std::vector<std::string> in_c;  // rows 1 to 24: row 0 holds the clock
    for (int r = 1; r < 25; ++r) in_c.push_back(t().row_text(r));
    t().write_raw("\033");
    ASSERT_TRUE(t().wait_exit(kExitTimeout));

    ScratchDir locales(ScratchDir::Cwd::stay);
    if (run_program({"localedef", "-i", "de_DE", "-f", "UTF-8", locales.path() + "/de_DE.UTF-8"})
            .status != 0)
        GTEST_SKIP() << "no German locale can be made here";
    ASSERT_NO_FATAL_FAILURE(start({{"LOCPATH", locales.path()}, {"LC_ALL", "de_DE.UTF-8"}}));
    ASSERT_NO_FATAL_FAILURE(calculate(f));
    for (int r = 1; r < 25; ++r) EXPECT_EQ(t().row_text(r), in_c[static_cast<size_t>(r - 1)]) << r;
}

TEST_F(CalcSession, EightSegmentRouteScrolledToItsLastWarning) {
    // Hot enough at 12000 ft for a density altitude beyond the data, and at the departure for
    // an extreme deviation: both warnings, the last on row 39.
    Flight f;
    f.cruise = 12000;
    f.dep_temp = 120;
    f.crz_temp = 70;
    f.dep_elev = 0;
    f.arr_elev = 0;
    for (int i = 0; i < 8; ++i) f.legs.push_back({"", 20, static_cast<int16_t>(10 + 40 * i), 0, 0});
    const std::string names[8] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT"};
    for (int i = 0; i < 8; ++i) f.legs[static_cast<size_t>(i)].name = names[i].c_str();
    ASSERT_NO_FATAL_FAILURE(calculate(f));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(log_text(5 + i, 0, 8), placed({{0, names[i]}}, 8));
    EXPECT_EQ(log_text(14, 16, 10), "TOTALS ->>");
    EXPECT_EQ(log_text(14, 27, 3), "160");
    EXPECT_EQ(log_text(4, 22, 34), " WARNING: SEE BOTTOM OF THIS PAGE ");
    EXPECT_EQ(log_attr(4, 22), attr_of(ColourRole::LogAlert));

    page_down();
    const int v = 21;
    ASSERT_TRUE(t().wait_for_text(log_at(39, 1, v).row, log_at(39, 1, v).col,
                                  "Density Altitude Exceeds Limits of Performance Data"))
        << t().screen_text();
    EXPECT_EQ(log_attr(39, 1, v), attr_of(ColourRole::LogWarning));
    EXPECT_EQ(log_text(36, 1, 47, v), "WARNING: Performance Data WILL NOT be accurate!");
    EXPECT_EQ(log_text(37, 1, 56, v), "Due to Extreme Temperature, Flight is NOT recommended!!!");
    EXPECT_EQ(log_text(38, 1, 47, v), "WARNING: Performance Data WILL NOT be accurate!");
    EXPECT_EQ(log_text(35, 1, 20, v), "Don't forget to add ");
}

// ---- the dialogs of a calculation

// In the first calculation of a run no data file has been named yet, so the file error follows
// the manifold-pressure one.
struct PressureError {
    const char* name;
    int aircraft;
    int mp;
    const DialogLook* dialog;
};
void PrintTo(const PressureError& e, std::ostream* os) {
    *os << e.name;
}

class PressureErrors : public CalcSession, public testing::WithParamInterface<PressureError> {};

TEST_P(PressureErrors, OnTheFirstCalculationAreFollowedByTheFileError) {
    const PressureError& e = GetParam();
    Flight f = kThreeLegs;
    f.aircraft = e.aircraft;
    f.mp = e.mp;
    ASSERT_NO_FATAL_FAILURE(enter(f));
    const int bells = t().bells();
    press_calc();
    expect_dialogs(t(), {e.dialog, &kFileError});
    EXPECT_EQ(t().bells(), bells + 2);
    EXPECT_TRUE(help_is(kAborted, attr_of(ColourRole::HelpError))) << t().screen_text();
    EXPECT_EQ(log_text(3, 0, 8), std::string(8, ' '));  // no log
}

const PressureError kPressureErrors[] = {
    {"GaugeButNoPressure", 2, 0, &kNoMp},     // CESSNA 172RG, 0 left chosen
    {"PressureButNoGauge", 0, 23, &kNoAirp},  // CESSNA 152
};
INSTANTIATE_TEST_SUITE_P(Calc, PressureErrors, testing::ValuesIn(kPressureErrors),
                         [](const auto& test) { return std::string(test.param.name); });

struct RouteError {
    const char* name;
    Flight flight;
    std::vector<const DialogLook*> dialogs;
    const char* help;
};
void PrintTo(const RouteError& e, std::ostream* os) {
    *os << e.name;
}

class RouteErrors : public CalcSession, public testing::WithParamInterface<RouteError> {};

TEST_P(RouteErrors, RaiseTheirDialogsAndDrawNoLog) {
    const RouteError& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(e.flight));
    press_calc();
    expect_dialogs(t(), e.dialogs);
    EXPECT_TRUE(help_is(e.help, attr_of(ColourRole::HelpError))) << t().screen_text();
    t().settle();
    EXPECT_EQ(log_text(3, 0, 8), std::string(8, ' '));
    EXPECT_EQ(log_text(5, 0, 8), std::string(8, ' '));
}

Flight with_legs(std::vector<Leg> legs, int cruise = 5000, int arr_elev = 1000) {
    Flight f;
    f.legs = std::move(legs);
    f.cruise = cruise;
    f.arr_elev = arr_elev;
    return f;
}

const RouteError kRouteErrors[] = {
    {"NothingEntered", with_legs({}), {&kNoData}, kAbortedShort},
    {"CourseWithoutDistance",
     with_legs({{"A", 50, 90, 0, 0}, {"B", 0, 90, 0, 0}}),
     {&kBadMilage},
     kAbortedShort},
    // A course of 0 and a wind from 400 degrees: one dialog each, in one calculation.
    {"TwoCourseErrorsInOneCalculation",
     with_legs({{"A", 50, 0, 0, 0}, {"B", 50, 90, 400, 10}, {"C", 50, 90, 0, 0}}),
     {&kCourseErr, &kCourseErr},
     kAborted},
    {"RouteTooShortForTheCruiseAltitude",
     with_legs({{"A", 10, 90, 0, 0}}, 12000),
     {&kAltitudeError},
     kAborted},
    {"ArrivalAboveTheCruiseAltitude",
     with_legs({{"A", 100, 90, 0, 0}}, 5000, 6000),
     {&kElevationError},
     kAborted},
};
INSTANTIATE_TEST_SUITE_P(Calc, RouteErrors, testing::ValuesIn(kRouteErrors),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- the settings pilots fly most, with the shipped data

// A flight at a cruise setting from the handbook: the log must come from the aircraft's own
// records (no default notice) with power and speed near the book's.
struct BookFlight {
    const char* name;
    Flight flight;
    int bhp_lo, bhp_hi;
    int tas_lo, tas_hi;
};
void PrintTo(const BookFlight& b, std::ostream* os) {
    *os << b.name;
}

Flight book_flight(int aircraft, int rpm, int mp, int cruise, int dep_temp, int crz_temp) {
    Flight f;
    f.aircraft = aircraft;
    f.rpm = rpm;
    f.mp = mp;
    f.cruise = cruise;
    f.dep_temp = dep_temp;
    f.crz_temp = crz_temp;
    f.legs = {{"KJOT TO KTOK", 150, 90, 0, 0}};
    return f;
}

class BookFlights : public CalcSession, public testing::WithParamInterface<BookFlight> {};

TEST_P(BookFlights, AreFlownFromTheirOwnRecords) {
    const BookFlight& b = GetParam();
    ASSERT_NO_FATAL_FAILURE(calculate(b.flight));
    EXPECT_EQ(log_text(0, 36, 28), std::string(28, ' ')) << t().screen_text();
    EXPECT_EQ(log_text(1, 36, 25), std::string(25, ' ')) << t().screen_text();
    // The summary row: true airspeed under its heading, percent power under its own.
    const int tas = std::stoi(log_text(9, 20, 16));
    const int bhp = std::stoi(log_text(9, 50, 25));
    EXPECT_GE(bhp, b.bhp_lo);
    EXPECT_LE(bhp, b.bhp_hi);
    EXPECT_GE(tas, b.tas_lo);
    EXPECT_LE(tas, b.tas_hi);
}

// Temperatures in degrees F from the list: 30 F is within a few degrees of standard at 7000 to
// 8000 ft; -20 F at 10000 to 12000 ft and 10 F at the departure are well below it (the cold
// band); 80 F at 6000 ft is well above it (the hot band).
const BookFlight kBookFlights[] = {
    {"Cessna172At8000Ft2600Rpm", book_flight(1, 2600, 0, 8000, 60, 30), 70, 76, 113, 122},
    {"Cessna172HotDayAt6000Ft2500Rpm", book_flight(1, 2500, 0, 6000, 90, 80), 62, 68, 108, 116},
    {"ArrowAt7000Ft2500Rpm23In", book_flight(14, 2500, 23, 7000, 60, 30), 68, 76, 134, 146},
    {"SenecaIIColdDayAt10000Ft2400Rpm34In", book_flight(17, 2400, 34, 10000, 10, -20), 72, 84, 160,
     180},
    {"T210ColdDayAt12000FtMaximumContinuous", book_flight(8, 2700, 36, 12000, 10, -20), 95, 100,
     180, 200},
};
INSTANTIATE_TEST_SUITE_P(Calc, BookFlights, testing::ValuesIn(kBookFlights),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CalcSession, MouseMovesAndReleasesLeaveADialogOpenAPressClosesIt) {
    ASSERT_NO_FATAL_FAILURE(enter(with_legs({})));
    press_calc();
    ASSERT_TRUE(EventuallyShowsDialog(t(), kNoData));
    t().settle();
    t().mouse_move(10, 30);
    t().mouse_move(11, 31);
    t().mouse_release(11, 31);
    t().settle(200ms);
    EXPECT_TRUE(shows(t(), kNoData)) << t().screen_text();
    t().mouse_press(11, 31);
    EXPECT_TRUE(t().wait_until([&] { return !shows(t(), kNoData); }, kStepTimeout))
        << t().screen_text();
    t().mouse_release(11, 31);
    t().settle();
    EXPECT_TRUE(help_is(kAbortedShort, attr_of(ColourRole::HelpError)));
}

// Started where there are no aircraft data files, the planner says so at once on the help line;
// the first TAB brings back the usual help.
TEST(CalcStart, WithoutDataFilesHereTheHelpLineSaysSoAtOnce) {
    ScratchDir empty(ScratchDir::Cwd::stay);
    Options options;
    options.cwd = empty.path();
    Terminal t({run_dir() + "/talvern"}, options);
    ASSERT_EQ(t.error(), "");
    std::string want = "No aircraft data files here: start with corvalo, or make run (build/run)";
    want.resize(80, ' ');
    EXPECT_TRUE(t.wait_until(
        [&] {
            return t.row_text(kHelpRow) == want &&
                   run_in(t, kHelpRow, 0, 80, attr_of(ColourRole::HelpError));
        },
        kStartTimeout))
        << t.screen_text();
    t.key(Key::Tab);
    EXPECT_TRUE(EventuallyFocused(t, performance_objects()[1]));
}

// ---- notices and warnings, with data files written for them

class WrittenData : public CalcSession {
   protected:
    // Every record of the Cessna 172's four files the same usable one, unless `records`
    // (by number) says otherwise in the N file.
    void write_all(const std::map<int, fltdata>& records = {}) {
        for (const char* name : {"n172pf.dat", "a172pf.dat", "b172pf.dat", "c172d.dat"})
            write_data_file(dir() + "/" + name, 120, kUsable,
                            name[0] == 'n' ? records : std::map<int, fltdata>{});
    }
    const fltdata kUsable = make_record(120, 8.5, 600, 75, 65);
};

TEST_F(WrittenData, DefaultClimbNoticeAloneThenWipedByALogWithoutDefaults) {
    // The climb record of the departure (record 5 of the N file) unusable.
    write_all({{5, fltdata{}}});
    ASSERT_NO_FATAL_FAILURE(calculate(kThreeLegs));
    EXPECT_EQ(log_text(0, 36, 28), "Default Climb Out Data Used!");
    EXPECT_EQ(log_attr(0, 36), attr_of(ColourRole::LogNotice));
    EXPECT_EQ(log_text(1, 36, 25), std::string(25, ' '));

    write_all();
    press_calc();
    EXPECT_TRUE(
        t().wait_until([&] { return log_text(0, 36, 28) == std::string(28, ' '); }, kStepTimeout))
        << t().screen_text();
    EXPECT_EQ(log_attr(0, 36), attr_of(ColourRole::Blank));
    EXPECT_EQ(log_text(1, 36, 25), std::string(25, ' '));
    EXPECT_EQ(log_text(3, 1, 7), "SEGMENT");
}

struct Threshold {
    const char* name;
    int dep_temp, dep_elev, crz_temp;
    bool temperature, density;
};
void PrintTo(const Threshold& c, std::ostream* os) {
    *os << c.name;
}

class Thresholds : public WrittenData, public testing::WithParamInterface<Threshold> {};

// Cruise at 12000 ft, where 30 °F (-1 °C) is 8 over the standard -9 °C. At the departure: 100 °F
// (37 °C) at 4500 ft against 7 °C standard is 30 over; 90 °F (32 °C) at 6500 ft against 3 °C is 29;
// -10 °F (-23 °C) at 4500 ft is 30 under, -20 °F (-28 °C) at 7500 ft against 1 °C is 29 under. 60
// °F (15 °C) at 11338 ft against -7 °C is 22 over: 11338 + 22 x 121 = 14000 ft density altitude;
// one foot lower, 13999.
TEST_P(Thresholds, WarningsAppearExactlyAtTheirLimits) {
    const Threshold& c = GetParam();
    write_all();
    Flight f;
    f.cruise = 12000;
    f.dep_temp = c.dep_temp;
    f.dep_elev = c.dep_elev;
    f.crz_temp = c.crz_temp;
    f.arr_elev = 1000;
    f.legs = {{"LONG WAY", 150, 90, 0, 0}};
    ASSERT_NO_FATAL_FAILURE(calculate(f));
    const bool any = c.temperature || c.density;
    EXPECT_EQ(log_text(4, 22, 34),
              any ? " WARNING: SEE BOTTOM OF THIS PAGE " : std::string(34, '-'));
    page_down();
    const int v = 21;
    EXPECT_EQ(log_text(29, 1, 47, v), c.temperature
                                          ? "WARNING: Performance Data WILL NOT be accurate!"
                                          : std::string(47, ' '));
    EXPECT_EQ(log_text(30, 1, 56, v),
              c.temperature ? "Due to Extreme Temperature, Flight is NOT recommended!!!"
                            : std::string(56, ' '));
    EXPECT_EQ(log_text(32, 1, 51, v), c.density
                                          ? "Density Altitude Exceeds Limits of Performance Data"
                                          : std::string(51, ' '));
    if (c.temperature) {
        EXPECT_EQ(log_attr(29, 1, v), attr_of(ColourRole::LogWarning));
    }
}

const Threshold kThresholds[] = {
    {"Thirty", 100, 4500, 30, true, false},
    {"TwentyNine", 90, 6500, 30, false, false},
    {"MinusThirty", -10, 4500, 30, true, false},
    {"MinusTwentyNine", -20, 7500, 30, false, false},
    {"DensityAltitude14000", 60, 11338, 30, false, true},
    {"DensityAltitude13999", 60, 11337, 30, false, false},
};
INSTANTIATE_TEST_SUITE_P(Calc, Thresholds, testing::ValuesIn(kThresholds),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace e2e::forms
