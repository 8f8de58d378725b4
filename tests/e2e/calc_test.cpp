// CALC on the real planner: a flight typed through the three forms and calculated with the
// shipped aircraft data, the log as it shows and scrolls, the error dialogs in the order a
// calculation raises them, and the notices and warnings at their thresholds with data files
// written for the purpose.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"

namespace e2e::forms {
namespace {

constexpr int kErrorHelpAttr = 0x9F;
constexpr const char* kAborted =
    "Program Aborted! - Press any key to reset then Exit to try again ! ";
constexpr const char* kAbortedShort = "Program Aborted! - Press any key! ";
constexpr int kCalcButton = 3;

// ---- a flight as the pilot enters it

struct Leg {
    const char* name;
    int course, nm, wind_dir, wind_speed;
};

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

// ---- data records, read the way the planner reads them

struct Record {
    int16_t tas = 0, rc = 0, cs = 0, bhp = 0;
    double fc = 0;
    bool valid() const { return tas > 50 && tas <= 250; }
};

Record read_record(const std::string& path, int n) {
    Record r;
    std::ifstream f(path, std::ios::binary);
    unsigned char b[20] = {};
    f.seekg(static_cast<std::streamoff>(n - 1) * 20);
    if (!f.read(reinterpret_cast<char*>(b), 20)) return r;
    auto i16 = [&b](int at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); };
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(b[2 + i]) << (8 * i);
    std::memcpy(&r.fc, &bits, sizeof r.fc);
    r.tas = i16(0);
    r.rc = i16(10);
    r.cs = i16(12);
    r.bhp = i16(14);
    return r;
}

void write_records(const std::string& path, int count, const Record& r) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    unsigned char b[20] = {};
    auto put = [&b](int at, int16_t v) {
        b[at] = static_cast<unsigned char>(v & 0xFF);
        b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    };
    uint64_t bits;
    std::memcpy(&bits, &r.fc, sizeof bits);
    for (int i = 0; i < 8; ++i) b[2 + i] = static_cast<unsigned char>(bits >> (8 * i));
    put(0, r.tas);
    put(10, r.rc);
    put(12, r.cs);
    put(14, r.bhp);
    for (int n = 0; n < count; ++n) f.write(reinterpret_cast<const char*>(b), 20);
}

// A number as the log shows it: six decimals, cut to the mask's, right-justified.
std::string masked(double v, int width, int decimals = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    const size_t point = s.find('.');
    s = decimals ? s.substr(0, point + 1 + static_cast<size_t>(decimals)) : s.substr(0, point);
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    if (static_cast<int>(s.size()) > width) return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

// Hours and minutes at columns 58..62 (or 64..68): "1:05", " :40", " 2   ".
std::string hours_minutes(float hours, float minutes, bool always_minutes = false) {
    std::string s = hours >= 1 ? masked(hours, 2) : "  ";
    if (minutes >= 1 || always_minutes) {
        const std::string m = masked(minutes, 2);
        s += m[0] == ' ' ? ":0" + masked(minutes, 1) : ":" + m;
    } else {
        s += "   ";
    }
    return s;
}

std::string placed(std::vector<std::pair<int, std::string>> parts, int width) {
    std::string s(static_cast<size_t>(width), ' ');
    for (const auto& [col, text] : parts) s.replace(static_cast<size_t>(col), text.size(), text);
    return s;
}

// ---- the planner, with the ways a pilot drives it to a calculation

class CalcSession : public FormSession {
   protected:
    void SetUp() override {
        Options options;
        options.env = {{"CORVALO_ALARM_MS", "0"}};
        t_ = start_talvern(options);
        ASSERT_EQ(t_->error(), "");
        ASSERT_TRUE(EventuallyFocused(*t_, performance_objects()[kAircraft], kStartTimeout));
        t_->settle();
    }

    std::string dir() const { return t_->dir(); }

    void choose(int entry) {
        t().key(Key::Home);
        keys(Key::Down, entry);
        t().key(Key::Tab);
    }
    void type_number(int value) {
        if (value != 0) t().type(std::to_string(value));
        t().key(Key::Tab);
    }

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

        t().key(Key::Tab);
        for (const Leg& l : f.legs) {
            t().type(l.name);
            t().key(Key::Tab);
            type_number(l.course);
            type_number(l.nm);
            type_number(l.wind_dir);
            type_number(l.wind_speed);
        }
        keys(Key::Tab, kDone - nav_field(static_cast<int>(f.legs.size()), 0));
        ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kDone]));
        t().key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kLogNew]));
        keys(Key::Tab, kCalcButton);
        ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kCalcButton]));
        t().settle();
    }

    void press_calc() { t().key(Key::Enter); }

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
    const char* name;
    int top, left, bottom, right;
    const char* line1;  // the dialog's second line, which names the fault
};

const DialogLook kNoMp{"no_mp", 7, 20, 13, 60, "      MANIFOLD PRESSURE"};
const DialogLook kNoAirp{"no_airp", 7, 20, 13, 60, "      AIRCRAFT SELECTION"};
const DialogLook kCourseErr{"course_err", 7, 20, 16, 65, "MAGNETIC COURSE / WIND SELECTION"};
const DialogLook kAltitudeError{"AltitudeError", 7, 15, 13, 65, "      CRUISE ALTITUDE ERROR"};
const DialogLook kElevationError{"ElevationError", 7, 10, 13, 70, "      ELEVATION ERROR"};
const DialogLook kNoData{"no_data", 7, 20, 13, 60, "AN AIRCRAFT SEGMENT WAS SKIPPED!"};
const DialogLook kBadMilage{"BadMilage", 7, 15, 13, 65, "INCORRECT VALUE FOR MILAGE IN SEGMENT!"};
const DialogLook kFileError{"file_error", 5, 17, 20, 63, "are CORRUPT \\ MISSING \\ DON'T EXIST!"};

bool shows(const Terminal& t, const DialogLook& d) {
    const int width = d.right - d.left + 1;
    return t.text(d.top + 2, d.left + 3, static_cast<int>(std::strlen(d.line1))) == d.line1 &&
           t.text(d.top, d.left + (width - 6) / 2, 6) == "Error!" &&
           t.attr(d.top + 2, d.left + 3) == 0x4F && t.attr(d.top, d.left) == 0x4E;
}

testing::AssertionResult EventuallyShowsDialog(Terminal& t, const DialogLook& d) {
    if (t.wait_until([&] { return shows(t, d); }, kStepTimeout)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << d.name << " not shown\n" << t.screen_text();
}

// Answers each dialog in turn with a key. Each comes with its own alarm (one bell), which
// also tells two identical dialogs in a row apart; after the last one none is left.
void expect_dialogs(Terminal& t, const std::vector<const DialogLook*>& dialogs) {
    const int bells = t.bells();
    int k = 0;
    for (const DialogLook* d : dialogs) {
        SCOPED_TRACE(std::string(d->name) + " #" + std::to_string(k + 1));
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
    f.legs = {{"KJOT TO DPA", 90, 40, 90, 10},
              {"DPA TO RFD", 180, 30, 360, 20},
              {"RFD TO KTOK", 270, 20, 270, 0}};
    return f;
}();

using CompleteFlight = CalcSession;

TEST_F(CompleteFlight, EveryColumnOfTheLogAsCalculated) {
    // Cessna 172, 2400 rpm, 5000 ft, a standard day to the degree: the N file; the climb
    // record of 2400 rpm at the 2000 ft table altitude is record 5, the cruise one record 35.
    const Record climb = read_record(run_dir() + "/n172pf.dat", 5);
    const Record cruise = read_record(run_dir() + "/n172pf.dat", 35);
    ASSERT_TRUE(climb.valid() && cruise.valid());

    const Flight& f = kThreeLegs;
    ASSERT_NO_FATAL_FAILURE(enter(f));
    press_calc();
    ASSERT_TRUE(log_drawn()) << t().screen_text();
    t().settle();

    // The calculation, step by step in the program's own number widths.
    const int n = static_cast<int>(f.legs.size());
    std::vector<int16_t> gs;
    std::vector<float> legtime, legfuel;
    float totaltime = 0, totalfuel = 0;
    int32_t moment = 0;
    int16_t totaldistance = 0;
    for (const Leg& l : f.legs) {
        const int headwind = l.wind_dir == l.course                   ? -l.wind_speed
                             : std::abs(l.wind_dir - l.course) == 180 ? l.wind_speed
                                                                      : 0;
        gs.push_back(static_cast<int16_t>(cruise.tas + headwind));
        legtime.push_back(static_cast<float>(l.nm) / static_cast<float>(gs.back()) * 60.0f);
        legfuel.push_back(static_cast<float>(cruise.fc * (legtime.back() / 60.0f)));
        totalfuel += legfuel.back();
        totaltime += legtime.back();
        totaldistance = static_cast<int16_t>(totaldistance + l.nm);
        moment += static_cast<int32_t>(static_cast<float>(gs.back()) * static_cast<float>(l.nm));
    }
    float totalhours = totaltime / 60.0f;
    float totalminutes = static_cast<float>(static_cast<int16_t>(totaltime) % 60);
    const float milpermin_c = static_cast<float>(gs[0] / 60);
    const float climb_distance =
        static_cast<float>(f.cruise - f.dep_elev) / (static_cast<float>(climb.rc) / milpermin_c);
    totalminutes += static_cast<float>(f.cruise - f.dep_elev) / static_cast<float>(climb.rc);
    if (totalminutes >= 60) {
        totalhours += 1;
        totalminutes -= 60;
    }
    const float descent_distance =
        static_cast<float>(f.cruise - f.arr_elev) / (500.0f / static_cast<float>(gs[n - 1] / 60));
    totalfuel = static_cast<float>(totalfuel + (climb_distance / milpermin_c) * (cruise.fc / 60.0));

    float rem_time = totaltime;
    int rd = totaldistance;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(f.legs[static_cast<size_t>(i)].name);
        const Leg& l = f.legs[static_cast<size_t>(i)];
        rem_time -= legtime[static_cast<size_t>(i)];
        rd -= l.nm;
        const float lt = legtime[static_cast<size_t>(i)];
        const float leghours = lt / 60.0f >= 1 ? lt / 60.0f : 0;
        const float rem_hours = rem_time / 60.0f >= 1 ? rem_time / 60.0f : 0;
        const std::string want = placed(
            {{0, l.name},
             {27, masked(l.nm, 3)},
             {31, rd > 0 ? masked(rd, 3) : "   "},
             {35, masked(l.course, 3)},
             {39, masked(l.wind_dir, 3)},
             {44, masked(l.wind_speed, 2)},
             {46, masked(0, 3)},
             {50, masked(l.course, 3)},
             {54, masked(gs[static_cast<size_t>(i)], 3)},
             {58, hours_minutes(leghours, static_cast<float>(static_cast<int16_t>(lt) % 60))},
             {64,
              hours_minutes(rem_hours, static_cast<float>(static_cast<int16_t>(rem_time) % 60))},
             {69, masked(legfuel[static_cast<size_t>(i)], 5, 1)}},
            74);
        EXPECT_EQ(log_text(5 + i, 0, 74), want);
        EXPECT_EQ(log_attr(5 + i, 0), 0x0E);
        EXPECT_EQ(log_attr(5 + i, 29), 0x02);
        EXPECT_EQ(log_attr(5 + i, 73), 0x02);
    }
    EXPECT_EQ(log_text(n + 5, 0, 78), std::string(78, '-'));
    EXPECT_EQ(log_text(n + 6, 0, 74), placed({{0, "                TOTALS ->>"},
                                              {27, masked(totaldistance, 3)},
                                              {54, masked(moment / totaldistance, 3)},
                                              {58, hours_minutes(totalhours, totalminutes, true)},
                                              {69, masked(totalfuel, 5, 1)}},
                                             74));
    EXPECT_EQ(log_attr(n + 6, 0), 0x07);
    EXPECT_EQ(log_attr(n + 6, 29), 0x0A);
    EXPECT_EQ(log_attr(n + 6, 73), 0x0A);
    EXPECT_EQ(log_text(n + 8, 0, 63), placed({{1, "CESSNA 172"},
                                              {25, masked(cruise.tas, 5)},
                                              {41, masked(f.cruise, 5)},
                                              {60, masked(cruise.bhp, 3)}},
                                             63));
    EXPECT_EQ(log_attr(n + 8, 1), 0x0B);
    EXPECT_EQ(log_attr(n + 8, 62), 0x0B);
    // Standard temperature 15 °C at 999 ft pressure altitude, 60 °F is 15 °C; at cruise
    // 5 °C against 40 °F, 4 °C.
    EXPECT_EQ(log_text(n + 10, 0, 8), "    15  ");
    EXPECT_EQ(log_text(n + 11, 0, 8), "     0  ");
    EXPECT_EQ(log_text(n + 12, 0, 8), "  1000  ");
    EXPECT_EQ(log_text(n + 13, 0, 8), "     5  ");
    EXPECT_EQ(log_text(n + 14, 0, 8), "    -1  ");
    EXPECT_EQ(log_text(n + 15, 0, 8), "  4879  ");
    EXPECT_EQ(log_text(n + 17, 1, 5), masked(climb.cs, 5));
    // No notices: both records were usable.
    EXPECT_EQ(log_text(0, 36, 28), std::string(28, ' '));

    // The rest of the page, a page down.
    page_down();
    const int v = 21;
    EXPECT_EQ(log_text(n + 18, 1, 5, v), masked(climb.rc, 5));
    EXPECT_EQ(log_text(n + 20, 1, 5, v), masked(cruise.rc, 5));
    EXPECT_EQ(log_text(n + 21, 1, 5, v), masked(cruise.cs, 5));
    EXPECT_EQ(log_text(n + 22, 1, 5, v), masked(cruise.tas, 5));
    EXPECT_EQ(log_text(n + 23, 1, 5, v), masked(cruise.fc, 5, 1));
    EXPECT_EQ(log_text(n + 25, 1, 61, v), "Required climb distance -> " +
                                              masked(climb_distance, 3) +
                                              " NM using takeoff rate of climb");
    EXPECT_EQ(log_text(n + 26, 1, 64, v), "Required descent distance -> " +
                                              masked(descent_distance, 3) +
                                              " NM using a 500 FPM descent rate");
    EXPECT_EQ(log_text(n + 27, 1, 20, v), "Don't forget to add ");
    EXPECT_EQ(log_attr(n + 27, 1, v), 0x0E);
    EXPECT_EQ(t().bells(), 0);
}

// ---- routes of one and of eight segments

TEST_F(CalcSession, OneSegmentRoute) {
    Flight f;
    f.legs = {{"KJOT TO KTOK", 90, 100, 0, 0}};
    ASSERT_NO_FATAL_FAILURE(enter(f));
    press_calc();
    ASSERT_TRUE(log_drawn()) << t().screen_text();
    t().settle();
    EXPECT_EQ(log_text(5, 0, 12), "KJOT TO KTOK");
    EXPECT_EQ(log_text(5, 31, 3), "   ");  // nothing left after the only segment
    EXPECT_EQ(log_text(5, 64, 5), "     ");
    EXPECT_EQ(log_text(6, 0, 78), std::string(78, '-'));
    EXPECT_EQ(log_text(7, 0, 26), "                TOTALS ->>");
    EXPECT_EQ(log_text(7, 27, 3), "100");
    EXPECT_EQ(log_text(8, 1, 18), "AIRCRAFT SELECTION");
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
    for (int i = 0; i < 8; ++i) f.legs.push_back({"", 10 + 40 * i, 20, 0, 0});
    const std::string names[8] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT"};
    for (int i = 0; i < 8; ++i) f.legs[static_cast<size_t>(i)].name = names[i].c_str();
    ASSERT_NO_FATAL_FAILURE(enter(f));
    press_calc();
    ASSERT_TRUE(log_drawn()) << t().screen_text();
    t().settle();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(log_text(5 + i, 0, 8), placed({{0, names[i]}}, 8));
    EXPECT_EQ(log_text(14, 16, 10), "TOTALS ->>");
    EXPECT_EQ(log_text(14, 27, 3), "160");
    EXPECT_EQ(log_text(4, 22, 34), " WARNING: SEE BOTTOM OF THIS PAGE ");
    EXPECT_EQ(log_attr(4, 22), 0x8C);

    page_down();
    const int v = 21;
    ASSERT_TRUE(t().wait_for_text(log_at(39, 1, v).row, log_at(39, 1, v).col,
                                  "Density Altitude Exceeds Limits of Performance Data"))
        << t().screen_text();
    EXPECT_EQ(log_attr(39, 1, v), 0x0C);
    EXPECT_EQ(log_text(36, 1, 47, v), "WARNING: Performance Data WILL NOT be accurate!");
    EXPECT_EQ(log_text(37, 1, 56, v), "Due to Extreme Temperature, Flight is NOT recommended!!!");
    EXPECT_EQ(log_text(38, 1, 47, v), "WARNING: Performance Data WILL NOT be accurate!");
    EXPECT_EQ(log_text(35, 1, 20, v), "Don't forget to add ");
}

// ---- the dialogs of a calculation

TEST_F(CalcSession, ManifoldPressureMissingOnTheFirstCalculation) {
    Flight f = kThreeLegs;
    f.aircraft = 2;  // CESSNA 172RG, which has the gauge; 0 stays chosen
    ASSERT_NO_FATAL_FAILURE(enter(f));
    const int bells = t().bells();
    press_calc();
    expect_dialogs(t(), {&kNoMp, &kFileError});
    EXPECT_EQ(t().bells(), bells + 2);
    EXPECT_TRUE(help_is(kAborted, kErrorHelpAttr)) << t().screen_text();
    EXPECT_EQ(log_text(3, 0, 8), std::string(8, ' '));  // no log
}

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
    EXPECT_TRUE(help_is(e.help, kErrorHelpAttr)) << t().screen_text();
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
     with_legs({{"A", 90, 50, 0, 0}, {"B", 90, 0, 0, 0}}),
     {&kBadMilage},
     kAbortedShort},
    // A course of 0 and a wind from 400 degrees: one dialog each, in one calculation.
    {"TwoCourseErrorsInOneCalculation",
     with_legs({{"A", 0, 50, 0, 0}, {"B", 90, 50, 400, 10}, {"C", 90, 50, 0, 0}}),
     {&kCourseErr, &kCourseErr},
     kAborted},
    {"RouteTooShortForTheCruiseAltitude",
     with_legs({{"A", 90, 10, 0, 0}}, 12000),
     {&kAltitudeError},
     kAborted},
    {"ArrivalAboveTheCruiseAltitude",
     with_legs({{"A", 90, 100, 0, 0}}, 5000, 6000),
     {&kElevationError},
     kAborted},
};
INSTANTIATE_TEST_SUITE_P(Calc, RouteErrors, testing::ValuesIn(kRouteErrors),
                         [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_TRUE(help_is(kAbortedShort, kErrorHelpAttr));
}

// ---- notices and warnings, with data files written for them

class WrittenData : public CalcSession {
   protected:
    // Every record of the Cessna 172's four files the same usable one.
    void write_all(const Record& r = usable()) {
        for (const char* name : {"n172pf.dat", "a172pf.dat", "b172pf.dat", "c172d.dat"})
            write_records(dir() + "/" + name, 120, r);
    }
    static Record usable() {
        Record r;
        r.tas = 120;
        r.fc = 8.5;
        r.rc = 600;
        r.cs = 75;
        r.bhp = 65;
        return r;
    }
};

TEST_F(WrittenData, DefaultClimbNoticeAloneThenWipedByALogWithoutDefaults) {
    write_all();
    // The climb record of the departure (record 5 of the N file) unusable.
    std::vector<char> bytes(120 * 20);
    {
        std::ifstream in(dir() + "/n172pf.dat", std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::memset(bytes.data() + 4 * 20, 0, 20);
    {
        std::ofstream out(dir() + "/n172pf.dat", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_NO_FATAL_FAILURE(enter(kThreeLegs));
    press_calc();
    ASSERT_TRUE(log_drawn()) << t().screen_text();
    t().settle();
    EXPECT_EQ(log_text(0, 36, 28), "Default Climb Out Data Used!");
    EXPECT_EQ(log_attr(0, 36), 0x89);
    EXPECT_EQ(log_text(1, 36, 25), std::string(25, ' '));

    write_all();
    press_calc();
    EXPECT_TRUE(
        t().wait_until([&] { return log_text(0, 36, 28) == std::string(28, ' '); }, kStepTimeout))
        << t().screen_text();
    EXPECT_EQ(log_attr(0, 36), 0x00);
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
    f.legs = {{"LONG WAY", 90, 150, 0, 0}};
    ASSERT_NO_FATAL_FAILURE(enter(f));
    press_calc();
    ASSERT_TRUE(log_drawn()) << t().screen_text();
    t().settle();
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
        EXPECT_EQ(log_attr(29, 1, v), 0x0C);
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
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e::forms
