// The Performance Data form on the real planner: what it shows at start, the tab order, the
// lists under keys and mouse, the entry fields' editing rules, and the ways out of every form.
#include <cstdio>
#include <string>
#include <vector>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "screens/colour_roles.h"

namespace e2e::forms {
namespace {

// ---- the lists as the pilot sees them

std::vector<std::string> numbers(int from, int to, int step, int skip = -1000000) {
    std::vector<std::string> v;
    for (int n = from; n <= to; n += step)
        if (n != skip) v.push_back(std::to_string(n));
    return v;
}

std::vector<std::string> altimeter_settings() {
    std::vector<std::string> v;
    for (int h = 2897; h <= 3052; ++h) {
        if (h == 2929) continue;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%d.%02d", h / 100, h % 100);
        v.push_back(buf);
    }
    return v;
}

struct ListLook {
    int object;  // index in performance_objects()
    std::vector<std::string> entries;
    int start;  // 0-based entry highlighted at start
};

const std::vector<ListLook>& lists() {
    static const std::vector<ListLook> v = {
        {0,
         {"CESSNA 152",         "CESSNA 172",      "CESSNA 172RG",     "CESSNA CARDINAL",
          "CESSNA CARDINAL RG", "CESSNA 182",      "CESSNA 182RG",     "CESSNA 210",
          "CESSNA T210",        "CESSNA P210",     "CESSNA 310",       "PIPER TOMAHAWK",
          "PIPER WARRIOR II",   "PIPER ARCHER",    "PIPER ARROW",      "PIPER AZTEC",
          "PIPER SENECA I",     "PIPER SENECA II", "PIPER SENECA III", "BONANZA A36"},
         0},
        {1, numbers(2000, 2700, 100), 3},
        {2,
         [] {
             auto pressures = numbers(16, 40, 1, 27);
             pressures.insert(pressures.begin(), "0");
             return pressures;
         }(),
         0},
        {3, numbers(2000, 12000, 1000), 1},
        {4, numbers(-20, 120, 10), 10},
        {5, numbers(-20, 120, 10), 8},
        {8, altimeter_settings(), 94},
    };
    return v;
}

const ListLook& list_of(int object) {
    for (const auto& l : lists())
        if (l.object == object) return l;
    return lists().front();
}

std::string cut(const std::string& s, int width) {
    std::string out = s.substr(0, static_cast<size_t>(width));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

// Empty when the list shows a run of its entries with `selected` highlighted among them, in
// the focus colour or not; the place of the run in the list is the program's choice.
std::string list_problem(const Terminal& t, const ListLook& l, int selected, bool focused) {
    const FormObject& o = performance_objects()[static_cast<size_t>(l.object)];
    const int mark = focused ? attr_of(ColourRole::Focus) : attr_of(ColourRole::Highlight);
    int h = -1;
    for (int k = 0; k < o.rows; ++k)
        if (run_in(t, o.at.row + k, o.at.col, o.width, mark)) h = k;
    if (h < 0) return o.name + ": no entry drawn in the highlight colour";
    const int top = selected - h;
    if (top < 0) return o.name + ": highlight on visible row " + std::to_string(h);
    std::string problems;
    for (int k = 0; k < o.rows; ++k) {
        const int e = top + k;
        std::string want = cut(
            e < static_cast<int>(l.entries.size()) ? l.entries[static_cast<std::size_t>(e)] : "",
            o.width);
        std::string got = t.text(o.at.row + k, o.at.col, o.width);
        if (got != want)
            problems += "\n  row " + std::to_string(k) + ": want |" + want + "| got |" + got + "|";
        if (k != h && !run_in(t, o.at.row + k, o.at.col, o.width, attr_of(ColourRole::Entry)))
            problems += "\n  row " + std::to_string(k) + " is not in 0x70";
    }
    return problems.empty() ? "" : o.name + ":" + problems;
}

testing::AssertionResult EventuallyListShows(Terminal& t, const ListLook& l, int selected,
                                             bool focused) {
    t.wait_until([&] { return list_problem(t, l, selected, focused).empty(); }, kStepTimeout);
    std::string p = list_problem(t, l, selected, focused);
    if (p.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "want \"" << l.entries[static_cast<size_t>(selected)]
                                       << "\" highlighted; " << p << "\n"
                                       << t.screen_text();
}

using PerformanceForm = FormSession;

const FormObject& perf(int i) {
    return performance_objects()[static_cast<size_t>(i)];
}

// ---- the start screen

TEST_F(PerformanceForm, StartShowsTheStartChoicesWithTheAircraftListFocused) {
    for (const auto& l : lists()) {
        SCOPED_TRACE(perf(l.object).name);
        EXPECT_TRUE(EventuallyListShows(t(), l, l.start, l.object == kAircraft));
    }
    EXPECT_TRUE(focus_on(t(), perf(kAircraft))) << help_text(t());

    struct Shown {
        int object;
        const char* text;
    };
    const Shown cells[] = {
        {kDepartElev, "    0"},
        {kArrivElev, "    0"},
        {kTripName, "      "},
        {10, "  Files "},
        {11, "  System "},
        {kContinue, "   Continue    "},
        {kPerfExit, "     Exit      "},
    };
    for (const auto& s : cells) {
        const FormObject& o = perf(s.object);
        EXPECT_EQ(t().text(o.at.row, o.at.col, o.width), s.text) << o.name;
        EXPECT_TRUE(Unfocused(t(), o));
    }
}

TEST_F(PerformanceForm, LabelsAtTheirPlaces) {
    struct Label {
        int row, col;
        const char* text;
        int attr;
    };
    const Label labels[] = {
        {1, 3, "Aircraft Selection", attr_of(ColourRole::FormText)},
        {1, 25, "Rpm", attr_of(ColourRole::FormText)},
        {0, 27, "Power", attr_of(ColourRole::FormText)},
        {1, 31, "Mp", attr_of(ColourRole::FormText)},
        {0, 37, "Crz", attr_of(ColourRole::FormText)},
        {1, 37, "Alt", attr_of(ColourRole::FormText)},
        {0, 46, "Temps", attr_of(ColourRole::FormText)},
        {1, 44, "Dep", attr_of(ColourRole::FormText)},
        {1, 49, "Crz", attr_of(ColourRole::FormText)},
        {11, 1, "Departure", attr_of(ColourRole::FormText)},
        {12, 1, "Elevation", attr_of(ColourRole::FormText)},
        {14, 1, "Arrival", attr_of(ColourRole::FormText)},
        {15, 1, "Elevation", attr_of(ColourRole::FormText)},
        {12, 13, "Altimeter", attr_of(ColourRole::FormText)},
        {11, 13, "Trip File To Get/Make:", attr_of(ColourRole::FormText)},
        {12, 25, "Note:", attr_of(ColourRole::Help)},
        {13, 25, "When Trip File field is left", attr_of(ColourRole::FormText)},
        {14, 25, "Blank, Data will be taken", attr_of(ColourRole::FormText)},
        {15, 25, "from the Route form", attr_of(ColourRole::FormText)},
    };
    for (const auto& l : labels) {
        At at = perf_at(l.row, l.col);
        int len = static_cast<int>(std::string_view(l.text).size());
        EXPECT_EQ(t().text(at.row, at.col, len), l.text) << "at (" << l.row << "," << l.col << ")";
        EXPECT_TRUE(run_in(t(), at.row, at.col, len, l.attr)) << l.text;
    }
    // The list borders around them, in the lists' border colours.
    EXPECT_EQ(t().cell_char(perf_at(1, 1).row, perf_at(1, 1).col), U'┌');
    EXPECT_EQ(t().attr(perf_at(1, 1).row, perf_at(1, 1).col), attr_of(ColourRole::ListBorder));
    EXPECT_EQ(t().cell_char(perf_at(19, 19).row, perf_at(19, 19).col), U'┘');
    EXPECT_EQ(t().attr(perf_at(19, 19).row, perf_at(19, 19).col),
              attr_of(ColourRole::ListBorderBright));
}

// ---- the tab order

TEST_F(PerformanceForm, TabVisitsAllFourteenObjectsAndWraps) {
    ASSERT_EQ(performance_objects().size(), 14u);
    walk_tab_order(t(), performance_objects(), kNoMod);
}

TEST_F(PerformanceForm, ShiftTabVisitsThemBackwardsAndWraps) {
    walk_tab_order(t(), performance_objects(), kShift);
}

// A button is pressed by a release on it: a press that ends elsewhere only focuses it.
TEST_F(PerformanceForm, PressOnAButtonReleasedElsewhereOnlyFocusesIt) {
    const FormObject& cont = perf(kContinue);
    t().mouse_press(cont.at.row, cont.at.col + 3);
    ASSERT_TRUE(EventuallyFocused(t(), cont));
    const At blank = perf_at(17, 54);  // an empty interior cell of the form
    t().mouse_release(blank.row, blank.col);
    t().settle();
    // Still on the form: the next key goes to the Exit button, no worksheet was opened.
    t().key(Key::Tab);
    EXPECT_TRUE(EventuallyFocused(t(), perf(kPerfExit)));
    EXPECT_NE(t().text(2, 23, 19), " Navigational Data ");
    EXPECT_EQ(t().bells(), 0);

    // Press and release on it: the worksheet opens.
    slow_click(cont.at.row, cont.at.col + 3);
    EXPECT_TRUE(EventuallyFocused(t(), worksheet_objects()[kGetTrip]));
}

// ---- list highlights

struct ListStep {
    Key key;
    int times;
    int want;  // entry highlighted afterwards, 0-based
};
struct ListKeysCase {
    const char* name;
    int object;
    std::vector<ListStep> steps;
};
void PrintTo(const ListKeysCase& c, std::ostream* os) {
    *os << c.name;
}

const char* key_name(Key k) {
    switch (k) {
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        case Key::PgUp:
            return "PgUp";
        case Key::PgDn:
            return "PgDn";
        case Key::Home:
            return "Home";
        case Key::End:
            return "End";
        default:
            return "other";
    }
}

class ListKeys : public FormSession, public testing::WithParamInterface<ListKeysCase> {};

TEST_P(ListKeys, MoveTheHighlightWithinTheList) {
    const auto& c = GetParam();
    const ListLook& l = list_of(c.object);
    keys(Key::Tab, c.object);
    ASSERT_TRUE(EventuallyFocused(t(), perf(c.object)));
    for (const auto& s : c.steps) {
        SCOPED_TRACE("then " + std::to_string(s.times) + " x " + key_name(s.key) + " to \"" +
                     l.entries[static_cast<size_t>(s.want)] + "\"");
        keys(s.key, s.times);
        ASSERT_TRUE(EventuallyListShows(t(), l, s.want, true));
    }
}

// Steps that cannot move (at an end) are followed by one that can, which shows where the
// highlight really stayed.
const ListKeysCase kListKeys[] = {
    {"Aircraft",
     0,
     {{Key::Down, 1, 1},
      {Key::PgDn, 1, 9},
      {Key::End, 1, 19},
      {Key::Down, 1, 19},
      {Key::PgDn, 1, 19},
      {Key::Up, 1, 18},
      {Key::Home, 1, 0},
      {Key::Up, 1, 0},
      {Key::PgUp, 1, 0},
      {Key::Down, 1, 1},
      {Key::PgDn, 2, 17},
      {Key::PgUp, 1, 9}}},
    // 26 is followed by 28, 29.28 by 29.30.
    {"ManifoldPressure", 2, {{Key::Down, 12, 12}, {Key::Up, 1, 11}, {Key::End, 1, 24}}},
    {"Altimeter",
     8,
     {{Key::Home, 1, 0},
      {Key::Down, 31, 31},
      {Key::Down, 1, 32},
      {Key::PgDn, 1, 37},
      {Key::End, 1, 154},
      {Key::Home, 1, 0}}},
    {"RpmShowsAllEightWithoutScrolling", 1, {{Key::End, 1, 7}, {Key::Home, 1, 0}}},
};
INSTANTIATE_TEST_SUITE_P(PerformanceForm, ListKeys, testing::ValuesIn(kListKeys),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PerformanceForm, ClickingAnEntryHighlightsItAndFocusesItsList) {
    const ListLook& aircraft = list_of(kAircraft);
    const FormObject& a = perf(kAircraft);
    // At start the aircraft list shows its first eight entries (CESSNA 152 is highlighted).
    ASSERT_TRUE(EventuallyListShows(t(), aircraft, 0, true));
    slow_click(a.at.row + 5, a.at.col + 3);
    EXPECT_TRUE(EventuallyListShows(t(), aircraft, 5, true));  // CESSNA 182

    // Another list: the press takes the focus there, the aircraft choice stays.
    const ListLook& rpm = list_of(kRpm);
    slow_click(perf(kRpm).at.row + 1, perf(kRpm).at.col);
    EXPECT_TRUE(EventuallyListShows(t(), rpm, 1, true));  // 2100
    EXPECT_TRUE(EventuallyFocused(t(), perf(kRpm)));
    EXPECT_TRUE(EventuallyListShows(t(), aircraft, 5, false));

    // An entry of a scrolled list: whatever row it is on, the clicked one is chosen.
    const ListLook& crz = list_of(5);
    const FormObject& c = perf(5);
    const std::string first_shown = t().text(c.at.row, c.at.col, c.width);
    int want = -1;
    for (size_t e = 0; e < crz.entries.size(); ++e)
        if (cut(crz.entries[e], c.width) == first_shown) want = static_cast<int>(e);
    ASSERT_GE(want, 0) << "first row of the cruise temperature list shows |" << first_shown << "|";
    slow_click(c.at.row, c.at.col + 1);
    EXPECT_TRUE(EventuallyListShows(t(), crz, want, true));
    EXPECT_TRUE(EventuallyFocused(t(), c));
    EXPECT_EQ(t().bells(), 0);
}

// ---- entry fields

// Each case starts with the focus just given to the field; TAB afterwards proves every key
// before it has been handled.
struct EditCase {
    const char* name;
    const char* typed;  // '\b' stands for the Backspace key (DEL, 0x7F, from the terminal)
    const char* shown;
    int bells;
};
// One write a key; a UTF-8 character is one key of its bytes.
void type_keys(Terminal& t, std::string_view typed) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '\b') {
            t.key(Key::Backspace);
            continue;
        }
        std::size_t n = 1;
        while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80)
            ++n;
        t.type(std::string(typed.substr(i, n)));
        i += n - 1;
    }
}

void run_edit_cases(Terminal& t, int field, const std::vector<EditCase>& cases) {
    const FormObject& o = perf(field);
    const FormObject& next = perf(field + 1);
    t.key(Key::Tab);
    ASSERT_TRUE(EventuallyFocused(t, next));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": typed \"" + c.typed + "\"");
        // Into the field afresh.
        t.key(Key::Tab, kShift);
        ASSERT_TRUE(EventuallyFocused(t, o));
        const int bells = t.bells();
        type_keys(t, c.typed);
        t.key(Key::Tab);
        ASSERT_TRUE(EventuallyFocused(t, next));
        EXPECT_EQ(t.text(o.at.row, o.at.col, o.width), c.shown) << t.screen_text();
        EXPECT_TRUE(Unfocused(t, o));
        if (c.bells >= 0) {
            EXPECT_EQ(t.bells() - bells, c.bells);
        }
    }
}

const std::vector<EditCase> kElevationCases = {
    {"FirstDigitReplacesTheZero", "3", "    3", -1},
    {"SecondDigitAppends", "35", "   35", -1},
    {"MinusMakesItNegative", "35-", "  -35", -1},
    {"SecondMinusMakesItPositive", "35--", "   35", -1},
    {"SixthDigitRefused", "123456", "12345", -1},
    {"MinusFirstThenFourNines", "-9999", "-9999", -1},
    {"MinusAfterFourNines", "9999-", "-9999", -1},
    {"MinusTenThousandDoesNotFit", "10000-", "10000", -1},
    {"FifthDigitAfterMinusRefused", "-10000", "-1000", -1},
    {"LargestNumber", "32767", "32767", -1},
    {"AboveLargestRefused", "32768", " 3276", -1},
    {"FarAboveLargestRefused", "99999", " 9999", -1},
    {"LettersRefused", "1a2 x", "   12", -1},
    {"AccentedLetterRefused",
     "1\xc3\xa9"
     "2",
     "   12", -1},
    {"BackspaceErasesTheLastDigit", "123\b", "   12", -1},
    {"BackspaceThenDigit", "12\b7", "   17", -1},
    {"NewEntryReplacesTheOld", "8", "    8", -1},
};

TEST_F(PerformanceForm, DepartureElevationEditing) {
    keys(Key::Tab, kDepartElev);
    ASSERT_TRUE(EventuallyFocused(t(), perf(kDepartElev)));
    run_edit_cases(t(), kDepartElev, kElevationCases);
}

TEST_F(PerformanceForm, ArrivalElevationIsANumberFieldToo) {
    keys(Key::Tab, kArrivElev);
    ASSERT_TRUE(EventuallyFocused(t(), perf(kArrivElev)));
    // The altimeter list follows the arrival field: TAB leaves it without touching the field.
    run_edit_cases(t(), kArrivElev,
                   {{"TwoDigits", "35", "   35", -1},
                    {"Negative", "9999-", "-9999", -1},
                    {"SixthDigitRefused", "123456", "12345", -1},
                    {"AboveLargestRefused", "40000", " 4000", -1}});
    // The departure field kept its zero.
    EXPECT_EQ(t().text(perf(kDepartElev).at.row, perf(kDepartElev).at.col, 5), "    0");
}

const std::vector<EditCase> kTripNameCases = {
    {"CapitalsAndBlank", "ab1 x", "AB1 X ", 0},
    {"SeventhCharacterRefusedWithTheBell", "abcdefg", "ABCDEF", 1},
    {"AnyPrintableCharacter", "~{z}0!", "~{Z}0!", 0},
    {"AccentedLetterRefusedWithTheBell",
     "a\xc3\xa9"
     "b",
     "AB    ", 1},
    {"BackspaceErasesAndIsNotKept", "ab\bc", "AC    ", 0},
    {"BackspaceOnFullField", "abcdef\b\bq", "ABCDQ ", 0},
    {"NewEntryReplacesTheOld", "q", "Q     ", 0},
};

TEST_F(PerformanceForm, TripNameEditing) {
    keys(Key::Tab, kTripName);
    ASSERT_TRUE(EventuallyFocused(t(), perf(kTripName)));
    EXPECT_FALSE(t().cursor_visible());  // this window never shows the text cursor
    run_edit_cases(t(), kTripName, kTripNameCases);
}

// Control bytes reach the field as editing keys or not at all, never as characters.
TEST_F(PerformanceForm, RawDelAndBackspaceBytesAreEditingKeys) {
    keys(Key::Tab, kTripName);
    const FormObject& o = perf(kTripName);
    ASSERT_TRUE(EventuallyFocused(t(), o));
    t().write_raw(
        "abc\x7f"
        "d\x08"
        "e");
    ASSERT_TRUE(t().wait_for_text(o.at.row, o.at.col, "ABE   ")) << t().screen_text();
    for (int c = o.at.col; c < o.at.col + o.width; ++c) {
        char32_t ch = t().cell_char(o.at.row, c);
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7F)
            << "column " << c << " shows U+" << std::hex << static_cast<unsigned>(ch);
    }
}

// ---- the ways out of the three forms

struct Ending {
    const char* name;
    int window;    // 101, 102 or 103: where the user is when ending
    bool by_exit;  // the Exit button (else ESC)
    bool by_mouse;
};
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class Endings : public FormSession, public testing::WithParamInterface<Ending> {};

TEST_P(Endings, EndTheProgramWithStatusZeroAndGiveTheTerminalBack) {
    const auto& e = GetParam();
    if (e.window >= 102) {
        ASSERT_NO_FATAL_FAILURE(open_worksheet());
    }
    if (e.window >= 103) {
        ASSERT_NO_FATAL_FAILURE(open_flight_log());
    }
    if (e.window == 101 && !e.by_exit) {
        // In the middle of an entry.
        keys(Key::Tab, kDepartElev);
        ASSERT_TRUE(EventuallyFocused(t(), perf(kDepartElev)));
        t().type("35");
        ASSERT_TRUE(t().wait_for_text(perf(kDepartElev).at.row, perf(kDepartElev).at.col, "   35"));
    }
    if (e.window == 102) {
        t().key(Key::Tab);
        t().type("abc");
        ASSERT_TRUE(t().wait_for_text(nav_at(3, 1).row, nav_at(3, 1).col, "ABC"));
    }
    if (e.by_exit) {
        const FormObject& exit = e.window == 101 ? perf(kPerfExit) : flight_log_objects()[kLogExit];
        if (e.by_mouse) {
            slow_click(exit.at.row, exit.at.col + 2);
        } else {
            ASSERT_NO_FATAL_FAILURE(
                press_after_tabs(exit, e.window == 101 ? int{kPerfExit} : int{kLogExit}));
        }
    } else {
        t().key(Key::Esc);
    }
    auto st = t().wait_exit(kExitTimeout);
    ASSERT_TRUE(st) << "still running " << kExitTimeout.count() << " s later:\n"
                    << t().screen_text();
    EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
    EXPECT_TRUE(Restored(t()));
}

const Ending kEndings[] = {
    {"EscInPerformanceDataWhileEditing", 101, false, false},
    {"ExitButtonInPerformanceData", 101, true, false},
    {"ExitClickedInPerformanceData", 101, true, true},
    {"EscInWorksheet", 102, false, false},
    {"EscInFlightLog", 103, false, false},
    {"ExitButtonInFlightLog", 103, true, false},
    {"ExitClickedInFlightLog", 103, true, true},
};
INSTANTIATE_TEST_SUITE_P(Forms, Endings, testing::ValuesIn(kEndings),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace e2e::forms
