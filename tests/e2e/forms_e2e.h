// What the three form windows look like to a user, and a session that walks between them:
// shared by the end-to-end tests of the Performance Data form, the worksheet and the Flight Log.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expect.h"
#include "harness.h"
#include "screens/colour_roles.h"
#include "support/route.h"

namespace e2e::forms {

using namespace std::chrono_literals;

constexpr int kHelpRow = 24;
constexpr char32_t kBackChar = U'\u2590';

constexpr int kTitleRow = 0;
constexpr int kClockCol = 35, kClockLen = 8;

constexpr auto kStartTimeout = kDefaultTimeout;
constexpr auto kStepTimeout = kDefaultTimeout;
constexpr auto kExitTimeout = kDefaultTimeout;

struct At {
    int row, col;
};

// Screen positions of window-interior positions.
constexpr At perf_at(int r, int c) {
    return {r + 2, c + 4};
}
constexpr At nav_at(int r, int c) {
    return {r + 3, c + 6};
}
constexpr At log_at(int r, int c, int view_row = 0, int view_col = 0) {
    return {r + 2 - view_row, c + 1 - view_col};
}

// True while worksheet row `i` (0 to 7) shows `leg`: its name in 30 cells, then the course,
// distance, wind direction and speed in their columns.
inline bool worksheet_row_shows(Terminal& t, int i, const Leg& leg) {
    std::string name = leg.name;
    name.resize(30, ' ');
    char nums[32];
    std::snprintf(nums, sizeof nums, "%3d  %3d  %3d  %2d", leg.course, leg.nm, leg.wind_dir,
                  leg.wind_speed);
    const At at = nav_at(3 + 2 * i, 1), numbers = nav_at(3 + 2 * i, 33);
    return t.text(at.row, at.col, 30) == name && t.text(numbers.row, numbers.col, 17) == nums;
}

// A tab stop as the user sees it. For a list, `at` is its first entry cell and `rows` the
// entries shown; the object "has the focus" when its highlighted entry is drawn in 0x4F.
enum class Kind { List, Field, Button };
struct FormObject {
    std::string name;
    Kind kind;
    At at;
    int width;
    int rows;
    int normal;  // without the focus; for a list, the highlighted entry's attribute
    std::string status;
};

inline FormObject list_object(std::string name, At border, int rows, int width,
                              std::string status) {
    return {std::move(name),
            Kind::List,
            {border.row + 1, border.col + 1},
            width,
            rows,
            attr_of(ColourRole::Highlight),
            std::move(status)};
}
inline FormObject cell_object(std::string name, Kind kind, At at, int width, int normal,
                              std::string status) {
    return {std::move(name), kind, at, width, 1, normal, std::move(status)};
}

inline bool run_in(const Terminal& t, int row, int col, int width, int attr) {
    for (int c = col; c < col + width; ++c)
        if (t.attr(row, c) != attr) return false;
    return true;
}

// Empty when `o` shows the focus (or shows none, for want_focus false) exactly.
inline std::string focus_problem(const Terminal& t, const FormObject& o, bool want_focus) {
    if (o.kind != Kind::List) {
        int want = want_focus ? attr_of(ColourRole::Focus) : o.normal;
        if (run_in(t, o.at.row, o.at.col, o.width, want)) return "";
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s: want attribute 0x%02X on row %d, columns %d..%d",
                      o.name.c_str(), want, o.at.row, o.at.col, o.at.col + o.width - 1);
        return buf;
    }
    int focused = 0, highlighted = 0;
    for (int r = o.at.row; r < o.at.row + o.rows; ++r) {
        focused += run_in(t, r, o.at.col, o.width, attr_of(ColourRole::Focus));
        highlighted += run_in(t, r, o.at.col, o.width, o.normal);
    }
    if (want_focus ? focused == 1 && highlighted == 0 : focused == 0 && highlighted == 1) return "";
    return o.name + ": " + std::to_string(focused) + " entries in 0x4F, " +
           std::to_string(highlighted) + " in the highlight colour; want " +
           (want_focus ? "one in 0x4F" : "one highlighted and none in 0x4F");
}

inline std::string help_text(const Terminal& t) {
    return t.row_text(kHelpRow);
}

// The help line shows exactly `text` (blanks after it) in `attr`.
inline bool help_shows(const Terminal& t, std::string_view text,
                       int attr = attr_of(ColourRole::Help)) {
    std::string want(text);
    want.resize(80, ' ');
    return t.row_text(kHelpRow) == want && run_in(t, kHelpRow, 0, 80, attr);
}

// The focus is on `o` and its status text is on the help line.
inline bool focus_on(const Terminal& t, const FormObject& o) {
    return focus_problem(t, o, true).empty() && help_shows(t, o.status);
}

inline testing::AssertionResult EventuallyFocused(Terminal& t, const FormObject& o,
                                                  milliseconds timeout = kStepTimeout) {
    if (t.wait_until([&] { return focus_on(t, o); }, timeout)) return testing::AssertionSuccess();
    auto fail = testing::AssertionFailure();
    fail << "focus not on " << o.name << ": " << focus_problem(t, o, true);
    if (!help_shows(t, o.status))
        fail << "\n  help line want |" << o.status << "|\n  help line got  |" << help_text(t)
             << "|";
    return fail << "\n" << t.screen_text();
}

inline testing::AssertionResult Unfocused(const Terminal& t, const FormObject& o) {
    std::string p = focus_problem(t, o, false);
    if (p.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << p << "\n" << t.screen_text();
}

// The whole screen except the running clock, to show that something changed nothing.
using Snapshot = std::vector<std::pair<char32_t, int>>;
inline Snapshot snapshot(const Terminal& t) {
    Snapshot cells;
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            if (r != kTitleRow || c < kClockCol || c >= kClockCol + kClockLen)
                cells.emplace_back(t.cell_char(r, c), t.attr(r, c));
    return cells;
}

// ---- the three windows' tab stops, in tab order

inline const std::vector<FormObject>& performance_objects() {
    static const std::vector<FormObject> objects = {
        list_object("aircraft list", perf_at(1, 1), 8, 20, " select an aircraft for your flight"),
        list_object("rpm list", perf_at(1, 24), 8, 4, " select an RPM used for cruise"),
        list_object("manifold pressure list", perf_at(1, 30), 8, 2,
                    " MUST USE if aircraft has MANIFOLD PRESSURE GUAGE else leave at \"0\""),
        list_object("cruise altitude list", perf_at(1, 35), 8, 5,
                    " round off your CRUISE altitude to one of the selections here"),
        list_object("departure temperature list", perf_at(1, 43), 8, 3,
                    " enter the FAHRENHEIT TEMPERATURE at the DEPARTURE airport"),
        list_object("cruise temperature list", perf_at(1, 48), 8, 3,
                    " enter the FAHRENHEIT TEMPERATURE at the CRUISE altitude"),
        cell_object("departure elevation", Kind::Field, perf_at(13, 1), 5,
                    attr_of(ColourRole::Entry), " enter the DEPARTURE AIRPORT elevation"),
        cell_object("arrival elevation", Kind::Field, perf_at(16, 1), 5, attr_of(ColourRole::Entry),
                    " enter the ARRIVAL AIRPORT elevation"),
        list_object("altimeter list", perf_at(13, 13), 5, 5,
                    " enter the DEPARTURE AIRPORT altimeter setting"),
        cell_object("trip name", Kind::Field, perf_at(11, 36), 6, attr_of(ColourRole::Entry),
                    "Enter up to 8 characters for a file name WIHOUT EXTENSION"),
        cell_object("Files", Kind::Button, perf_at(11, 45), 8, attr_of(ColourRole::Entry),
                    "Browse Trip Files"),
        cell_object("System", Kind::Button, perf_at(17, 28), 9, attr_of(ColourRole::Entry),
                    "Shell to Dos"),
        cell_object("Continue", Kind::Button, perf_at(17, 38), 15, attr_of(ColourRole::Entry),
                    " Move on to the navigation worksheet"),
        cell_object("Exit (101)", Kind::Button, perf_at(19, 38), 15,
                    attr_of(ColourRole::ExitButton), " Quit program"),
    };
    return objects;
}
enum PerfIndex {
    kAircraft = 0,
    kRpm = 1,
    kDepartElev = 6,
    kArrivElev = 7,
    kTripName = 9,
    kContinue = 12,
    kPerfExit = 13
};

inline constexpr int kRouteRows = 8;

inline const std::vector<FormObject>& worksheet_objects() {
    static const std::vector<FormObject> objects = [] {
        std::vector<FormObject> v;
        v.push_back(cell_object("Get Trip", Kind::Button, nav_at(0, 17), 8,
                                attr_of(ColourRole::Entry),
                                "Get Trip From File then select NAV to change Winds"));
        for (int i = 0; i < kRouteRows; ++i) {
            const int r = 3 + 2 * i;
            const std::string row = " of row " + std::to_string(i);
            v.push_back(cell_object("name" + row, Kind::Field, nav_at(r, 1), 30,
                                    attr_of(ColourRole::Entry),
                                    "DESCRIBE segment..  CHANGE SEGMENT when WIND or HEADING "
                                    "CHANGE"));
            v.push_back(cell_object(
                "course" + row, Kind::Field, nav_at(r, 33), 3, attr_of(ColourRole::Entry),
                "enter MAGNETIC COURSE (INCLUDE VARIATION AND DEVIATION) use 360 for 0"));
            v.push_back(cell_object("distance" + row, Kind::Field, nav_at(r, 38), 3,
                                    attr_of(ColourRole::Entry),
                                    "enter the DISTANCE for segment in NAUTICAL miles"));
            v.push_back(cell_object("wind direction" + row, Kind::Field, nav_at(r, 43), 3,
                                    attr_of(ColourRole::Entry),
                                    "enter the WIND DIRECTION use 360 for 0"));
            v.push_back(cell_object("wind speed" + row, Kind::Field, nav_at(r, 48), 2,
                                    attr_of(ColourRole::Entry),
                                    "enter the WIND SPEED for segment"));
        }
        v.push_back(cell_object("DONE", Kind::Button, nav_at(0, 1), 7, attr_of(ColourRole::Entry),
                                "Push OK when finished entering or Editing route information"));
        v.push_back(cell_object("NEW (102)", Kind::Button, nav_at(0, 9), 7,
                                attr_of(ColourRole::Entry), "Return to beginning"));
        v.push_back(
            cell_object("UPpdate Form", Kind::Button, nav_at(0, 26), 12, attr_of(ColourRole::Entry),
                        "Be sure to select DONE then Get Trip, followed by NAV before Updating "
                        "Form"));
        return v;
    }();
    return objects;
}
// Index of a row's field: 0 name, 1 course, 2 distance, 3 wind direction, 4 wind speed.
constexpr int nav_field(int row, int field) {
    return 1 + 5 * row + field;
}
enum NavIndex { kGetTrip = 0, kDone = 41, kNavNew = 42, kUpdate = 43 };

struct PageButton {
    const char* label;
    int row, col;  // page position
    const char* status;
};
inline constexpr PageButton kLogButtons[] = {
    {"  NEW  ", 0, 1, "Start from beginning"},
    {"  NAV  ", 0, 9, "Enter New Trip Data or Edit Trip Data"},
    {" PRINT ", 0, 17, "Save or Print Flight Log"},
    {" CALC  ", 0, 25, "Calculate the Flight Log"},
    {" Save Trip ", 2, 9, "Save Trip segment info to File"},
    {" Exit ", 2, 22, "Quit program"},
};
enum LogIndex { kLogNew = 0, kLogNav = 1, kLogExit = 5 };

// A Flight Log button's whole help line: its text, and the keys that move the page at the
// right end.
inline std::string log_help(std::string_view text) {
    std::string line(text);
    line.resize(47, ' ');
    return line + "PgUp PgDn Home End arrows: scroll";
}

// With the view at the top left of the page.
inline const std::vector<FormObject>& flight_log_objects() {
    static const std::vector<FormObject> objects = [] {
        std::vector<FormObject> v;
        for (const auto& b : kLogButtons)
            v.push_back(cell_object(b.label, Kind::Button, log_at(b.row, b.col),
                                    static_cast<int>(std::string_view(b.label).size()),
                                    attr_of(ColourRole::Entry), log_help(b.status)));
        return v;
    }();
    return objects;
}

// TAB (or Shift+TAB) once per object, from the first object round to it again: each step
// focuses the next (or previous) object, shows its status text and unfocuses the one before.
inline void walk_tab_order(Terminal& t, const std::vector<FormObject>& objs, int mods) {
    const int n = static_cast<int>(objs.size());
    for (int step = 1; step <= n; ++step) {
        const int now = mods & kShift ? (n - step) % n : step % n;
        const int before = mods & kShift ? (now + 1) % n : step - 1;
        const FormObject& o = objs[static_cast<size_t>(now)];
        SCOPED_TRACE(std::string(mods & kShift ? "Shift+TAB " : "TAB ") + std::to_string(step) +
                     " to " + o.name);
        t.key(Key::Tab, mods);
        ASSERT_TRUE(EventuallyFocused(t, o));
        EXPECT_TRUE(Unfocused(t, objs[static_cast<size_t>(before)]));
    }
}

// Typing as a pilot does: a list entry (counted from the top) and on to the
// next object; a number (0 left empty) and on; the legs of a route, from the
// worksheet's Get Trip button.
inline void choose(Terminal& t, int entry) {
    t.key(Key::Home);
    for (int i = 0; i < entry; ++i) t.key(Key::Down);
    t.key(Key::Tab);
}
inline void type_number(Terminal& t, int value) {
    if (value != 0) t.type(std::to_string(value));
    t.key(Key::Tab);
}
inline void type_legs(Terminal& t, const std::vector<Leg>& legs) {
    t.key(Key::Tab);
    for (const Leg& l : legs) {
        t.type(l.name);
        t.key(Key::Tab);
        type_number(t, l.course);
        type_number(t, l.nm);
        type_number(t, l.wind_dir);
        type_number(t, l.wind_speed);
    }
}

struct Spot {
    const char* name;
    int row, col;
};

// A press and a release at `spot` each sound the bell, and the screen stays as it was.
inline void expect_refused_click(Terminal& t, const Spot& spot) {
    SCOPED_TRACE(spot.name);
    const Snapshot before = snapshot(t);
    const int bells = t.bells();
    t.mouse_press(spot.row, spot.col);
    EXPECT_TRUE(t.wait_until([&] { return t.bells() >= bells + 1; }, kDefaultTimeout))
        << "no bell on press";
    t.mouse_release(spot.row, spot.col);
    EXPECT_TRUE(t.wait_until([&] { return t.bells() >= bells + 2; }, kDefaultTimeout))
        << "no bell on release";
    t.settle();
    EXPECT_EQ(t.bells(), bells + 2);
    EXPECT_TRUE(snapshot(t) == before) << t.screen_text();
}

// ---- a running planner, with the moves a user makes between the windows

class FormSession : public testing::Test {
   protected:
    void SetUp() override {
        t_ = start_talvern(session_options());
        ASSERT_EQ(t_->error(), "");
        ASSERT_TRUE(EventuallyFocused(*t_, performance_objects()[kAircraft], kStartTimeout));
        // Let the first paint finish before anything is compared against it.
        t_->settle();
    }

    virtual Options session_options() const { return {}; }

    Terminal& t() { return *t_; }

    void keys(Key k, int times, int mods = kNoMod) {
        for (int i = 0; i < times; ++i) t_->key(k, mods);
    }

    // Press and release, each read by the program on its own.
    void slow_click(int row, int col) {
        t_->mouse_press(row, col);
        t_->settle(50ms);
        t_->mouse_release(row, col);
    }

    // From the start screen: Continue, by the keyboard.
    void open_worksheet() {
        keys(Key::Tab, kContinue);
        ASSERT_TRUE(EventuallyFocused(*t_, performance_objects()[kContinue]));
        t_->key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(*t_, worksheet_objects()[kGetTrip]));
        t_->settle();
    }

    // From the worksheet with the focus on Get Trip: DONE.
    void open_flight_log() {
        keys(Key::Tab, kDone);
        ASSERT_TRUE(EventuallyFocused(*t_, worksheet_objects()[kDone]));
        t_->key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(*t_, flight_log_objects()[kLogNew]));
        t_->settle();
    }

    // Presses a focused button reached by `tabs` TABs from the focused object.
    void press_after_tabs(const FormObject& button, int tabs) {
        keys(Key::Tab, tabs);
        ASSERT_TRUE(EventuallyFocused(*t_, button));
        t_->key(Key::Enter);
    }

    std::unique_ptr<Terminal> t_;
};

}  // namespace e2e::forms
