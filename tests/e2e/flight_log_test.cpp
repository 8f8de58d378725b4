// The Flight Log window on the real planner: its buttons, its tab order, the scroll bars that
// move the view over its page, and the mouse kept inside it.
#include <string>
#include <vector>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "screens/colour_roles.h"

namespace e2e::forms {
namespace {

// The page is 50 x 90; the interior shows 21 x 78 of it on screen rows 2..22, columns 1..78.
constexpr int kPageRows = 50, kPageCols = 90;
constexpr int kShownRows = 21, kShownCols = 78;
constexpr int kMaxViewRow = kPageRows - kShownRows;  // 29
constexpr int kMaxViewCol = kPageCols - kShownCols;  // 12

// Scroll bars: the right border (column 79, rows 2..22) and the bottom one (row 23, columns
// 1..78), each with its arrows at the ends and the track between them.
constexpr int kBarCol = 79, kUpRow = 2, kDownRow = 22;
constexpr int kBarRow = 23, kLeftCol = 1, kRightCol = 78;
constexpr char32_t kThumb = U'\u2588';  // code page 437 0xDB

const FormObject& log_button(int i) {
    return flight_log_objects()[static_cast<size_t>(i)];
}

// The interior as it must look with the view at (view_row, view_col): the six buttons on an
// otherwise empty page, NEW holding the focus.
ExpectedScreen page_view(int view_row, int view_col) {
    ExpectedScreen s;
    s.top = 2;
    s.left = 1;
    s.keys = {{'f', attr_of(ColourRole::Focus)},
              {'n', attr_of(ColourRole::Entry)},
              {'.', attr_of(ColourRole::Plain)}};
    for (int r = 0; r < kShownRows; ++r) {
        std::string text(kShownCols, ' '), attrs(kShownCols, '.');
        const int pr = r + view_row;
        for (size_t b = 0; b < std::size(kLogButtons); ++b) {
            const auto& btn = kLogButtons[b];
            if (btn.row != pr) continue;
            const std::string label = btn.label;
            for (int k = 0; k < static_cast<int>(label.size()); ++k) {
                const int c = btn.col + k - view_col;
                if (c < 0 || c >= kShownCols) continue;
                text[static_cast<size_t>(c)] = label[static_cast<size_t>(k)];
                attrs[static_cast<size_t>(c)] = b == kLogNew ? 'f' : 'n';
            }
        }
        s.text.push_back(text);
        s.attrs.push_back(attrs);
    }
    return s;
}

// Where the thumb is: a row of the vertical track or a column of the horizontal one, -1 when
// the track does not show exactly one.
int thumb_row(const Terminal& t) {
    int found = -1, count = 0;
    for (int r = kUpRow + 1; r < kDownRow; ++r)
        if (t.cell_char(r, kBarCol) == kThumb) {
            found = r;
            ++count;
        }
    return count == 1 ? found : -1;
}
int thumb_col(const Terminal& t) {
    int found = -1, count = 0;
    for (int c = kLeftCol + 1; c < kRightCol; ++c)
        if (t.cell_char(kBarRow, c) == kThumb) {
            found = c;
            ++count;
        }
    return count == 1 ? found : -1;
}

class FlightLog : public FormSession {
   protected:
    void SetUp() override {
        FormSession::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(open_worksheet());
        ASSERT_NO_FATAL_FAILURE(open_flight_log());
    }
};

TEST_F(FlightLog, DoneShowsTheSixButtonsOnAnEmptyPageWithTheFocusOnNew) {
    EXPECT_TRUE(Shows(t(), page_view(0, 0)));
    EXPECT_TRUE(help_shows(t(), log_help("Start from beginning"))) << help_text(t());
    // Border, centred title, scroll bar arrows at the ends of both bars, all in 0x07.
    const ExpectedScreen frame{
        .top = 1,
        .left = 0,
        .text = {"┌" +
                 [] {
                     std::string s;
                     for (int c = 1; c < 34; ++c) s += "─";
                     s += " Flight Log ";
                     for (int c = 46; c < 79; ++c) s += "─";
                     return s;
                 }() +
                 "┐"},
        .attrs = {std::string(80, 'b')},
        .keys = {{'b', attr_of(ColourRole::Plain)}},
    };
    EXPECT_TRUE(Shows(t(), frame));
    EXPECT_EQ(t().cell_char(kUpRow, kBarCol), U'▲');
    EXPECT_EQ(t().cell_char(kDownRow, kBarCol), U'▼');
    EXPECT_EQ(t().cell_char(kBarRow, kLeftCol), U'◄');
    EXPECT_EQ(t().cell_char(kBarRow, kRightCol), U'►');
    EXPECT_EQ(t().cell_char(kBarRow, 0), U'└');
    EXPECT_EQ(t().cell_char(kBarRow, 79), U'┘');
    EXPECT_EQ(t().attr(kUpRow, kBarCol), attr_of(ColourRole::Plain));
    EXPECT_EQ(t().attr(kBarRow, kLeftCol), attr_of(ColourRole::Plain));
    // The view starts at the top left: the thumbs at the start of their tracks.
    EXPECT_EQ(thumb_row(t()), kUpRow + 1);
    EXPECT_EQ(thumb_col(t()), kLeftCol + 1);
    EXPECT_FALSE(t().cursor_visible());
}

TEST_F(FlightLog, TabVisitsTheSixButtonsAndWraps) {
    walk_tab_order(t(), flight_log_objects(), kNoMod);
}

TEST_F(FlightLog, ShiftTabVisitsThemBackwardsAndWraps) {
    walk_tab_order(t(), flight_log_objects(), kShift);
}

// Without a mouse the page keys move the view as the scroll bars do, while the focus stays
// on its button and Tab still moves it. A view of blank page cannot be told from its
// neighbours, so each step into one is undone by a step that brings a button back.
TEST_F(FlightLog, PageKeysScrollAndTabStillMovesTheFocus) {
    const struct {
        Key key;
        int times;
        int view_row, view_col;  // afterwards; a blank view is checked by its thumb only
    } steps[] = {
        {Key::Down, 1, 1, 0},          {Key::Down, 1, 2, 0},
        {Key::PgDn, 1, 23, 0},         {Key::PgUp, 1, 2, 0},  // a page is the 21 rows shown
        {Key::End, 1, kMaxViewRow, 0}, {Key::Up, kMaxViewRow - 1, 1, 0},
        {Key::Right, 3, 1, 3},         {Key::Home, 1, 0, 3},
        {Key::Left, 4, 0, 0},          {Key::End, 1, kMaxViewRow, 0},
        {Key::Home, 1, 0, 0},
    };
    for (const auto& s : steps) {
        for (int i = 0; i < s.times; ++i) t().key(s.key);
        SCOPED_TRACE("to view (" + std::to_string(s.view_row) + "," + std::to_string(s.view_col) +
                     ")");
        if (s.view_row <= 2) {
            EXPECT_TRUE(EventuallyShows(t(), page_view(s.view_row, s.view_col)));
        } else if (s.view_row == kMaxViewRow) {
            EXPECT_TRUE(
                t().wait_until([&] { return thumb_row(t()) == kDownRow - 1; }, kStepTimeout));
        } else {
            EXPECT_TRUE(t().wait_until(
                [&] {
                    const int r = thumb_row(t());
                    return r > kUpRow + 1 && r < kDownRow - 1;
                },
                kStepTimeout));
        }
    }
    EXPECT_EQ(t().bells(), 0);
    EXPECT_TRUE(help_shows(t(), log_button(kLogNew).status)) << help_text(t());
    t().key(Key::Tab);
    ASSERT_TRUE(EventuallyFocused(t(), log_button(kLogNav)));
    t().key(Key::Tab, kShift);
    ASSERT_TRUE(EventuallyFocused(t(), log_button(kLogNew)));
    EXPECT_TRUE(Shows(t(), page_view(0, 0)));
}

// ---- scrolling by the mouse

enum class Place { Up, Down, Left, Right, TrackAbove, TrackBelow, TrackLeft, TrackRight };

struct ScrollStep {
    Place place;
    int clicks;
    int view_row, view_col;  // where the view must be afterwards
};

struct ScrollCase {
    const char* name;
    std::vector<ScrollStep> steps;
};
void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.name;
}

const char* place_name(Place p) {
    switch (p) {
        case Place::Up:
            return "up arrow";
        case Place::Down:
            return "down arrow";
        case Place::Left:
            return "left arrow";
        case Place::Right:
            return "right arrow";
        case Place::TrackAbove:
            return "track above the thumb";
        case Place::TrackBelow:
            return "track below the thumb";
        case Place::TrackLeft:
            return "track left of the thumb";
        case Place::TrackRight:
            return "track right of the thumb";
    }
    return "?";
}

// The track cells next to the arrows: beside the thumb whenever the thumb is not at that end.
At spot_of(Place p) {
    switch (p) {
        case Place::Up:
            return {kUpRow, kBarCol};
        case Place::Down:
            return {kDownRow, kBarCol};
        case Place::Left:
            return {kBarRow, kLeftCol};
        case Place::Right:
            return {kBarRow, kRightCol};
        case Place::TrackAbove:
            return {kUpRow + 1, kBarCol};
        case Place::TrackBelow:
            return {kDownRow - 1, kBarCol};
        case Place::TrackLeft:
            return {kBarRow, kLeftCol + 1};
        case Place::TrackRight:
            return {kBarRow, kRightCol - 1};
    }
    return {0, 0};
}

class Scrolling : public FlightLog, public testing::WithParamInterface<ScrollCase> {};

// A view that shows nothing but blank page cannot be told from its neighbours, so every such
// step is followed by arrow clicks that bring a button back into view at a known place.
TEST_P(Scrolling, MovesTheViewAndNeverPastThePageEdges) {
    int last_row = 0, last_col = 0;
    for (const auto& s : GetParam().steps) {
        SCOPED_TRACE(std::to_string(s.clicks) + " click(s) on the " + place_name(s.place) +
                     " from view (" + std::to_string(last_row) + "," + std::to_string(last_col) +
                     "), to view (" + std::to_string(s.view_row) + "," +
                     std::to_string(s.view_col) + ")");
        const At at = spot_of(s.place);
        for (int i = 0; i < s.clicks; ++i) t().click(at.row, at.col);
        EXPECT_TRUE(EventuallyShows(t(), page_view(s.view_row, s.view_col)));
        // At the page's edges the thumbs sit at the ends of their tracks.
        if (s.view_row == 0 || s.view_row == kMaxViewRow) {
            const int want = s.view_row == 0 ? kUpRow + 1 : kDownRow - 1;
            EXPECT_TRUE(t().wait_until([&] { return thumb_row(t()) == want; }, kStepTimeout))
                << "vertical thumb on row " << thumb_row(t()) << "\n"
                << t().screen_text();
        }
        if (s.view_col == 0 || s.view_col == kMaxViewCol) {
            const int want = s.view_col == 0 ? kLeftCol + 1 : kRightCol - 1;
            EXPECT_TRUE(t().wait_until([&] { return thumb_col(t()) == want; }, kStepTimeout))
                << "horizontal thumb in column " << thumb_col(t()) << "\n"
                << t().screen_text();
        }
        last_row = s.view_row;
        last_col = s.view_col;
    }
    t().settle();
    EXPECT_EQ(t().bells(), 0);
    // The focus stayed on NEW (drawn in 0x4F by page_view wherever it is visible).
    EXPECT_TRUE(help_shows(t(), log_button(kLogNew).status)) << help_text(t());
}

const ScrollCase kScrollCases[] = {
    {"ArrowsByOneRow",
     {{Place::Down, 1, 1, 0},
      {Place::Up, 1, 0, 0},
      {Place::Up, 1, 0, 0},  // at the top edge
      {Place::Down, 1, 1, 0},
      {Place::Down, 2, 3, 0},
      {Place::Up, 3, 0, 0}}},
    {"TrackByTwentyOneRows",
     {{Place::Down, 1, 1, 0},
      {Place::TrackBelow, 1, 22, 0},
      {Place::Up, 20, 2, 0},
      {Place::TrackAbove, 1, 0, 0},  // 21 rows up from row 2 stops at the top
      {Place::Down, 1, 1, 0}}},
    {"NeverPastTheBottom",
     {{Place::TrackBelow, 1, 21, 0},
      {Place::TrackBelow, 1, kMaxViewRow, 0},
      {Place::Down, 3, kMaxViewRow, 0},  // at the bottom edge
      {Place::Up, 27, 2, 0},
      {Place::TrackBelow, 2, kMaxViewRow, 0},
      {Place::TrackAbove, 1, kMaxViewRow - 21, 0},
      {Place::Up, 6, 2, 0}}},
    {"ArrowsByOneColumn",
     {{Place::Right, 1, 0, 1},
      {Place::Left, 1, 0, 0},
      {Place::Left, 1, 0, 0},  // at the left edge
      {Place::Right, 1, 0, 1},
      {Place::Right, 4, 0, 5},
      {Place::Left, 2, 0, 3}}},
    // The page is only 12 columns wider than the view: a page step right goes to its edge.
    {"TrackByAPageOfColumnsStopsAtTheEdges",
     {{Place::Right, 1, 0, 1},
      {Place::TrackRight, 1, 0, kMaxViewCol},
      {Place::Right, 2, 0, kMaxViewCol},  // at the right edge
      {Place::Left, 1, 0, kMaxViewCol - 1},
      {Place::TrackLeft, 1, 0, 0},
      {Place::Right, 1, 0, 1}}},
    {"BothBarsTogether",
     {{Place::Down, 2, 2, 0},
      {Place::Right, 3, 2, 3},
      {Place::TrackRight, 1, 2, kMaxViewCol},
      {Place::Up, 1, 1, kMaxViewCol},
      {Place::TrackLeft, 1, 1, 0},
      {Place::Up, 1, 0, 0}}},
};
INSTANTIATE_TEST_SUITE_P(FlightLog, Scrolling, testing::ValuesIn(kScrollCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The window covers all but the title and help lines; clicks there are refused.
TEST_F(FlightLog, ClicksOnTheTitleAndHelpLinesRingAndChangeNothing) {
    const Spot spots[] = {
        {"title line", 0, 5},
        {"clock", 0, 38},
        {"help line", 24, 10},
        {"help line's last cell", 24, 79},
    };
    for (const auto& s : spots) expect_refused_click(t(), s);
    EXPECT_TRUE(focus_on(t(), log_button(kLogNew)));
}

}  // namespace
}  // namespace e2e::forms
