// The Navigation worksheet on the real planner, and the moves between the three form windows:
// Continue, DONE, NAV and NEW, which window is on screen after each, and what the fields keep.
#include <cstdlib>
#include <string>
#include <vector>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "screens/colour_roles.h"

namespace e2e::forms {
namespace {

const FormObject& nav(int i) {
    return worksheet_objects()[static_cast<size_t>(i)];
}
const FormObject& perf(int i) {
    return performance_objects()[static_cast<size_t>(i)];
}
const FormObject& log_button(int i) {
    return flight_log_objects()[static_cast<size_t>(i)];
}

std::string shown(const Terminal& t, const FormObject& o) {
    return t.text(o.at.row, o.at.col, o.width);
}

// The Flight Log window covers the whole screen but the title and help lines; its title sits
// centred on row 1.
constexpr At kLogTitle{1, 34};
bool flight_log_on_screen(const Terminal& t) {
    return t.text(kLogTitle.row, kLogTitle.col, 12) == " Flight Log " ||
           t.cell_char(1, 0) == U'┌' || t.cell_char(12, 79) != kBackChar;
}

// Where neither of the two other windows nor the Performance Data window's shadow reaches,
// the background shows (the worksheet has no shadow of its own).
bool background_shows_beside_the_forms(const Terminal& t) {
    for (int r = 1; r <= 23; ++r)
        for (int c = 62; c < 80; ++c)
            if (t.cell_char(r, c) != kBackChar || t.attr(r, c) != attr_of(ColourRole::Backdrop))
                return false;
    return true;
}

using Worksheet = FormSession;

TEST_F(Worksheet, ContinueShowsEightEmptyRowsWithTheFocusOnGetTrip) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    // Title centred in the top border of screen rows 2..23, columns 5..60.
    EXPECT_EQ(t().text(2, 23, 19), " Navigational Data ");
    EXPECT_EQ(t().attr(2, 23), attr_of(ColourRole::Help));
    EXPECT_EQ(t().cell_char(2, 5), U'┌');
    EXPECT_EQ(t().cell_char(23, 60), U'┘');
    EXPECT_EQ(t().attr(23, 60), attr_of(ColourRole::FormText));

    EXPECT_TRUE(focus_on(t(), nav(kGetTrip)));
    EXPECT_EQ(shown(t(), nav(kGetTrip)), "Get Trip");
    const char* empty[] = {"                              ", "  0", "  0", "  0", " 0"};
    for (int row = 0; row < kRouteRows; ++row)
        for (int f = 0; f < 5; ++f) {
            const FormObject& o = nav(nav_field(row, f));
            EXPECT_EQ(shown(t(), o), empty[f]) << o.name;
            EXPECT_TRUE(Unfocused(t(), o));
        }
    const std::pair<int, const char*> buttons[] = {
        {kDone, " DONE  "}, {kNavNew, "  NEW  "}, {kUpdate, "UPpdate Form"}};
    for (const auto& [i, label] : buttons) {
        EXPECT_EQ(shown(t(), nav(i)), label);
        EXPECT_TRUE(Unfocused(t(), nav(i)));
    }
    // The Performance Data window stays open behind it.
    EXPECT_EQ(t().text(1, 22, 18), " Performance Data ");
    EXPECT_TRUE(background_shows_beside_the_forms(t())) << t().screen_text();
    // This window shows the text cursor in its entry fields, unlike the other two windows.
    t().key(Key::Tab);
    ASSERT_TRUE(EventuallyFocused(t(), nav(nav_field(0, 0))));
    EXPECT_TRUE(t().wait_until([&] { return t().cursor_visible(); }, kStepTimeout));
}

TEST_F(Worksheet, HeadingsAndTexts) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    struct Text {
        int row, col;
        std::string text;
    };
    const Text texts[] = {
        {1, 8, "Segment Name "},
        {1, 33, "Crs "},
        {1, 39, "NM "},
        {1, 43, "WndD "},
        {1, 48, "WndS "},
        {2, 0, std::string(54, '-')},
        {19, 2, "Leave Blank and select OK if Loading Trip File"},
    };
    for (const auto& x : texts) {
        At at = nav_at(x.row, x.col);
        int len = static_cast<int>(x.text.size());
        EXPECT_EQ(t().text(at.row, at.col, len), x.text);
        EXPECT_TRUE(run_in(t(), at.row, at.col, len, attr_of(ColourRole::Heading))) << x.text;
    }
}

TEST_F(Worksheet, TabVisitsAllFortyFourObjectsAndWraps) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    ASSERT_EQ(worksheet_objects().size(), 44u);
    walk_tab_order(t(), worksheet_objects(), kNoMod);
}

TEST_F(Worksheet, ShiftTabVisitsThemBackwardsAndWraps) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    walk_tab_order(t(), worksheet_objects(), kShift);
}

// One field of each kind, each entered afresh; TAB afterwards proves every key was handled.
struct FieldCase {
    const char* name;
    int field;  // of row 0: 0 name .. 4 wind speed
    const char* typed;
    const char* shown;
    int bells;  // -1: not looked at
};
const FieldCase kFieldCases[] = {
    {"NameInCapitals", 0, "abc def", "ABC DEF                       ", -1},
    {"NameKeepsThirtyCharacters", 0, "abcdefghijklmnopqrstuvwxyz01234",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 1},
    {"NameBackspace", 0, "abx\bc", "ABC                           ", 0},
    {"CourseThreeDigits", 1, "360", "360", -1},
    {"CourseFourthDigitRefused", 1, "3601", "360", -1},
    {"DistanceNegativeFits", 2, "99-", "-99", -1},
    {"DistanceNegativeTooLong", 2, "999-", "999", -1},
    {"WindDirectionLettersRefused", 3, "2x7", " 27", -1},
    {"WindSpeedTwoDigits", 4, "15", "15", -1},
    {"WindSpeedThirdDigitRefused", 4, "155", "15", -1},
    {"WindSpeedMinusFits", 4, "5-", "-5", -1},
};

TEST_F(Worksheet, FieldsAcceptWhatTheirMasksHold) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    int focused = kGetTrip;
    for (const auto& c : kFieldCases) {
        SCOPED_TRACE(std::string(c.name) + ": typed \"" + c.typed + "\"");
        const int i = nav_field(0, c.field);
        // Onto the field from another object, so that it receives the focus afresh.
        keys(Key::Tab, std::abs(i - focused), i < focused ? kShift : kNoMod);
        ASSERT_TRUE(EventuallyFocused(t(), nav(i)));
        const int bells = t().bells();
        for (char ch : std::string_view(c.typed)) {
            if (ch == '\b')
                t().key(Key::Backspace);
            else
                t().type(std::string(1, ch));
        }
        t().key(Key::Tab);
        ASSERT_TRUE(EventuallyFocused(t(), nav(i + 1)));
        focused = i + 1;
        EXPECT_EQ(shown(t(), nav(i)), c.shown);
        if (c.bells >= 0) {
            EXPECT_EQ(t().bells() - bells, c.bells);
        }
    }
}

// Continue, DONE, NAV, NEW, Continue, DONE: the Flight Log window is hidden by NAV, stays
// hidden through NEW and Continue, and comes back with DONE; every field keeps what was typed.
TEST_F(Worksheet, NavNewContinueDoneFollowTheHideAndShowRule) {
    // On the Performance Data form: CESSNA 172, departure elevation 35, trip name AB.
    t().key(Key::Down);
    keys(Key::Tab, kDepartElev);
    ASSERT_TRUE(EventuallyFocused(t(), perf(kDepartElev)));
    t().type("35");
    keys(Key::Tab, kTripName - kDepartElev);
    ASSERT_TRUE(EventuallyFocused(t(), perf(kTripName)));
    t().type("ab");
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(perf(kContinue), kContinue - kTripName));
    ASSERT_TRUE(EventuallyFocused(t(), nav(kGetTrip)));

    // On the worksheet: row 0 named ABC with course 90.
    t().key(Key::Tab);
    t().type("abc");
    t().key(Key::Tab);
    t().type("90");
    const int course = nav_field(0, 1);
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(nav(kDone), kDone - course));
    ASSERT_TRUE(EventuallyFocused(t(), log_button(kLogNew)));
    EXPECT_TRUE(flight_log_on_screen(t()));

    auto worksheet_as_left = [&] {
        EXPECT_EQ(shown(t(), nav(nav_field(0, 0))), "ABC" + std::string(27, ' '));
        EXPECT_EQ(shown(t(), nav(course)), " 90");
        EXPECT_EQ(shown(t(), nav(nav_field(0, 2))), "  0");
    };

    // NAV: the worksheet, the Flight Log gone from the screen.
    SCOPED_TRACE("NAV");
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(log_button(kLogNav), 1));
    ASSERT_TRUE(EventuallyFocused(t(), nav(kGetTrip)));
    t().settle();
    EXPECT_FALSE(flight_log_on_screen(t())) << t().screen_text();
    EXPECT_TRUE(background_shows_beside_the_forms(t())) << t().screen_text();
    EXPECT_EQ(t().text(1, 22, 18), " Performance Data ");
    worksheet_as_left();

    // NEW: the Performance Data form with everything as entered, the worksheet behind it.
    SCOPED_TRACE("NEW");
    keys(Key::Tab, 2, kShift);
    ASSERT_TRUE(EventuallyFocused(t(), nav(kNavNew)));
    t().key(Key::Enter);
    ASSERT_TRUE(EventuallyFocused(t(), perf(kAircraft)));
    t().settle();
    EXPECT_EQ(t().text(perf(kAircraft).at.row + 1, perf(kAircraft).at.col, 10), "CESSNA 172");
    EXPECT_TRUE(run_in(t(), perf(kAircraft).at.row + 1, perf(kAircraft).at.col, 20,
                       attr_of(ColourRole::Focus)));
    EXPECT_EQ(shown(t(), perf(kDepartElev)), "   35");
    EXPECT_EQ(shown(t(), perf(kTripName)), "AB    ");
    EXPECT_FALSE(flight_log_on_screen(t())) << t().screen_text();
    EXPECT_EQ(t().cell_char(10, 60), U'│') << "the worksheet's right border behind the form";
    EXPECT_EQ(t().cell_char(23, 60), U'┘');
    EXPECT_TRUE(background_shows_beside_the_forms(t())) << t().screen_text();

    // Continue: the worksheet again, rows as left; the Flight Log still hidden.
    SCOPED_TRACE("Continue");
    keys(Key::Tab, 2, kShift);
    ASSERT_TRUE(EventuallyFocused(t(), perf(kContinue)));
    t().key(Key::Enter);
    ASSERT_TRUE(EventuallyFocused(t(), nav(kGetTrip)));
    t().settle();
    worksheet_as_left();
    EXPECT_FALSE(flight_log_on_screen(t())) << t().screen_text();

    // DONE: the Flight Log shown again, the focus on NEW.
    SCOPED_TRACE("DONE");
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(nav(kDone), kDone));
    ASSERT_TRUE(EventuallyFocused(t(), log_button(kLogNew)));
    t().settle();
    EXPECT_TRUE(flight_log_on_screen(t())) << t().screen_text();
    EXPECT_EQ(t().text(kLogTitle.row, kLogTitle.col, 12), " Flight Log ");
    for (int i = 1; i < static_cast<int>(flight_log_objects().size()); ++i)
        EXPECT_TRUE(Unfocused(t(), log_button(i)));
}

// UPpdate Form puts back what the worksheet's form stored when it last ended: what has been
// typed since is not in the route yet.
TEST_F(Worksheet, UpdateFormShowsWhatTheLastFormEndStored) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    const FormObject& distance = nav(nav_field(0, 2));
    const FormObject& speed = nav(nav_field(0, 4));
    keys(Key::Tab, nav_field(0, 2));
    ASSERT_TRUE(EventuallyFocused(t(), distance));
    t().type("10");
    keys(Key::Tab, 2);
    ASSERT_TRUE(EventuallyFocused(t(), speed));
    t().type("7");
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(nav(kDone), kDone - nav_field(0, 4)));
    ASSERT_TRUE(EventuallyFocused(t(), log_button(kLogNew)));
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(log_button(kLogNav), 1));
    ASSERT_TRUE(EventuallyFocused(t(), nav(kGetTrip)));

    keys(Key::Tab, nav_field(0, 4));
    ASSERT_TRUE(EventuallyFocused(t(), speed));
    t().type("15");
    ASSERT_TRUE(t().wait_for_text(speed.at.row, speed.at.col, "15"));
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(nav(kUpdate), kUpdate - nav_field(0, 4)));
    EXPECT_TRUE(t().wait_until(
        [&] { return help_shows(t(), "Finished", attr_of(ColourRole::Heading)); }, kStepTimeout))
        << help_text(t());
    EXPECT_TRUE(t().wait_for_text(speed.at.row, speed.at.col, " 7")) << t().screen_text();
    EXPECT_EQ(shown(t(), distance), " 10");
    EXPECT_EQ(shown(t(), nav(nav_field(0, 0))), std::string(30, ' '));
    EXPECT_EQ(shown(t(), nav(nav_field(1, 2))), "  0");
}

TEST_F(Worksheet, UpdateFormWithAnEmptyFirstSegmentChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    const FormObject& distance = nav(nav_field(1, 2));
    keys(Key::Tab, nav_field(1, 2));
    ASSERT_TRUE(EventuallyFocused(t(), distance));
    t().type("25");
    // Stored by DONE, so that a later segment holds data.
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(nav(kDone), kDone - nav_field(1, 2)));
    ASSERT_TRUE(EventuallyFocused(t(), log_button(kLogNew)));
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(log_button(kLogNav), 1));
    ASSERT_TRUE(EventuallyFocused(t(), nav(kGetTrip)));
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(nav(kUpdate), kUpdate));
    EXPECT_TRUE(t().wait_until(
        [&] { return help_shows(t(), "Nothing to Update", attr_of(ColourRole::Heading)); },
        kStepTimeout))
        << help_text(t());
    EXPECT_EQ(shown(t(), distance), " 25");
}

// NEW of the Flight Log window leads to the Performance Data form just the same.
TEST_F(Worksheet, NewInTheFlightLogHidesItAndFocusesTheAircraftList) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    ASSERT_NO_FATAL_FAILURE(open_flight_log());
    t().key(Key::Enter);
    ASSERT_TRUE(EventuallyFocused(t(), perf(kAircraft)));
    t().settle();
    EXPECT_FALSE(flight_log_on_screen(t())) << t().screen_text();
    EXPECT_EQ(t().cell_char(10, 60), U'│');
    // The worksheet comes back as it was.
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(perf(kContinue), kContinue));
    ASSERT_TRUE(EventuallyFocused(t(), nav(kGetTrip)));
    EXPECT_EQ(shown(t(), nav(nav_field(7, 4))), " 0");
    EXPECT_FALSE(flight_log_on_screen(t()));
}

// While the worksheet is current, the mouse cannot reach anything else.
TEST_F(Worksheet, ClicksOutsideItRingAndChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    const Spot spots[] = {
        {"title line", 0, 5},
        {"help line", 24, 10},
        {"background", 10, 70},
        {"Performance Data window's left border", 10, 3},
        {"Performance Data window's top border", 1, 30},
        {"Performance Data window's left interior column", 12, 4},
    };
    for (const auto& s : spots) expect_refused_click(t(), s);
    EXPECT_TRUE(focus_on(t(), nav(kGetTrip)));
}

// And back on the Performance Data form, the worksheet behind it is out of reach.
TEST_F(Worksheet, ClicksOnTheWorksheetBehindThePerformanceDataFormRing) {
    ASSERT_NO_FATAL_FAILURE(open_worksheet());
    ASSERT_NO_FATAL_FAILURE(press_after_tabs(nav(kNavNew), kNavNew));
    ASSERT_TRUE(EventuallyFocused(t(), perf(kAircraft)));
    t().settle();
    const Spot spots[] = {
        {"worksheet's right border", 10, 60},
        {"worksheet's bottom border", 23, 30},
    };
    for (const auto& s : spots) expect_refused_click(t(), s);
    EXPECT_TRUE(focus_on(t(), perf(kAircraft)));
}

}  // namespace
}  // namespace e2e::forms
