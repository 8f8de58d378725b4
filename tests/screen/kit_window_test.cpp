#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kit/forms.h"
#include "support/kit_fixture.h"

namespace {

using KitWindow = KitTest;

TEST_F(KitWindow, BorderTitleAndShadow) {
    VcWindow* under = vcWinOpenX(0, 0, 24, 79, vcBorderFromID(0), nullptr, 0, vcColorFromID(1));
    for (auto& c : under->page) c = Cell{'x', 0x17};
    vcWinOpenX(5, 10, 9, 29, vcBorderFromID(1), " Hi ", VC_WF_SHADOW, vcColorFromID(4));

    // Twenty columns wide, a four-letter title: centred from column 18. The
    // shadow keeps the characters underneath and greys them: one row below
    // from two columns in, and two columns to the right from one row down.
    EXPECT_TRUE(Shows(
        {.top = 5,
         .left = 10,
         .text = {"┌─────── Hi ───────┐xxx", "│                  │xxx", "│                  │xxx",
                  "│                  │xxx", "└──────────────────┘xxx", "xxxxxxxxxxxxxxxxxxxxxxx"},
         .attrs = {"bbbbbbbbttttbbbbbbbbuuu", "bbbbbbbbbbbbbbbbbbbbssu", "bbbbbbbbbbbbbbbbbbbbssu",
                   "bbbbbbbbbbbbbbbbbbbbssu", "bbbbbbbbbbbbbbbbbbbbssu", "uussssssssssssssssssssu"},
         .keys = {{'b', attr_of(ColourRole::FormText)},
                  {'t', attr_of(ColourRole::Help)},
                  {'u', 0x17},
                  {'s', attr_of(ColourRole::Shadow)}}}));
}

// The kit takes its schemes and borders from the theme the program hands it,
// by number, and the theme's numbers where it is given none.
TEST_F(KitWindow, SchemesAndBordersComeFromTheThemeByNumber) {
    static constexpr VcSchemeEntry kSchemes[] = {
        {5, {0x15, 0x25, 0x35, 0x45, 0x55, 0x65, 0x75}},
        {6, {0x16, 0x26, 0x36, 0x46, 0x56, 0x66, 0x76}},
    };
    static constexpr VcBorderEntry kBorders[] = {
        {0, {0, ' ', ' ', ' ', ' ', ' ', ' '}},
        {3, {1, '+', '+', '+', '+', '-', '|'}},
    };
    static constexpr VcTheme kTheme{kSchemes, kBorders, 6, 5, 5, 5, 5, 6, 0, 3};
    vcSetTheme(&kTheme);
    EXPECT_EQ(vcColorFromID(5)->text, 0x35);
    EXPECT_EQ(vcColorFromID(99), vcColorFromID(6));  // a number the table lacks
    EXPECT_EQ(vcBorderFromID(3)->tl, '+');
    EXPECT_EQ(vcBorderFromID(1), vcBorderFromID(0));
    VcWindow* w = vcWinOpenX(5, 10, 9, 29, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(w->scheme, vcColorFromID(6));
    EXPECT_EQ(w->border, vcBorderFromID(0));
    int16_t pick = 1;
    VcObject* list = vcListBox(w, 0, 0, 2, 5, {"a", "b"}, &pick, 0, nullptr, nullptr);
    VcObject* button = vcPushButton(w, 3, 8, "OK", nullptr, nullptr, nullptr);
    EXPECT_EQ(list->scheme, vcColorFromID(5));
    EXPECT_EQ(button->scheme, vcColorFromID(6));
    list->load();
    EXPECT_EQ(w->cell(0, 0).ch, '+');  // the list's frame, in its scheme's border colour
    EXPECT_EQ(w->cell(0, 0).attr, 0x15);

    // Without a theme nothing has a colour but the PC's own, nor a frame.
    vcSetTheme(nullptr);
    EXPECT_EQ(vcColorFromID(5)->focus, kAttrNormal);
    EXPECT_EQ(vcBorderFromID(3)->width, 0);
}

TEST_F(KitWindow, PageScrolledByViewOffsetWithScrollBars) {
    VcWindow* w =
        vcCreateWin(nullptr, 1, 0, 23, 79, vcBorderFromID(1), " Log ",
                    VC_WF_VSCROLL | VC_WF_HSCROLL, 50, 90, vcColorFromID(1), 103, nullptr);
    EXPECT_EQ(w->interior_rows(), 21);
    EXPECT_EQ(w->interior_cols(), 78);
    vcAtSay(w, 30, 85, "END");
    vcAtSay(w, 0, 0, "TOP");
    EXPECT_EQ(text(2, 1, 3), "TOP");

    vcWinScroll(w, 20, 10);
    EXPECT_EQ(text(12, 76, 3), "END");  // page row 30 at view row 20, column 85 - 10 + 1
    // The view never leaves the page.
    vcWinScroll(w, 1000, 1000);
    EXPECT_EQ(w->view_row, 50 - 21);
    EXPECT_EQ(w->view_col, 90 - 78);
    vcWinScroll(w, -5, -5);
    EXPECT_EQ(w->view_row, 0);
    EXPECT_EQ(w->view_col, 0);

    // Arrows at the ends of both bars, the thumb at the start of the track,
    // and at its end once the view is at the end of the page.
    auto vertical = [](int thumb_row) {
        ExpectedScreen e{.top = 1,
                         .left = 79,
                         .text = {},
                         .attrs = {},
                         .keys = {{'b', attr_of(ColourRole::Plain)}}};
        for (int r = 1; r <= 23; ++r) {
            e.text.push_back(r == 1           ? "┐"
                             : r == 2         ? "▲"
                             : r == 22        ? "▼"
                             : r == 23        ? "┘"
                             : r == thumb_row ? "█"
                                              : "░");
            e.attrs.push_back("b");
        }
        return e;
    };
    auto horizontal = [](int thumb_col) {
        std::string bar = "└◄";
        for (int c = 2; c <= 77; ++c) bar += c == thumb_col ? "█" : "░";
        return ExpectedScreen{.top = 23,
                              .left = 0,
                              .text = {bar + "►┘"},
                              .attrs = {std::string(80, 'b')},
                              .keys = {{'b', attr_of(ColourRole::Plain)}}};
    };
    EXPECT_TRUE(Shows(vertical(3)));
    EXPECT_TRUE(Shows(horizontal(2)));
    vcWinScroll(w, 29, 12);
    EXPECT_TRUE(Shows(vertical(21)));
    EXPECT_TRUE(Shows(horizontal(77)));
}

TEST_F(KitWindow, StatusLineShorterTextBlanksTheRest) {
    VcWindow* st = vcStatOpen(24, 0, 79, nullptr, 0, 0, vcColorFromID(3));
    vcStatSay(st, "a long message here", attr_of(ColourRole::HelpError));
    vcStatSay("short", attr_of(ColourRole::Help));
    EXPECT_EQ(text(24, 0, 20), "short               ");
    EXPECT_EQ(attr(24, 10), attr_of(ColourRole::Help));
    EXPECT_EQ(attr(24, 79), attr_of(ColourRole::Help));
}

TEST_F(KitWindow, ClockRewrittenWhenTheSecondChanges) {
    setenv("TZ", "UTC", 1);
    tzset();
    VcWindow* clock = vcWinOpenX(0, 35, 0, 42, vcBorderFromID(0), nullptr, 0, vcColorFromID(1));
    backend.wall_ms = (3600 * 13 + 60 * 5 + 9) * 1000LL + 999;
    vcClock(clock, 0, 0, attr_of(ColourRole::Title));
    EXPECT_EQ(text(0, 35, 8), "13:05:09");
    EXPECT_EQ(attr(0, 35), attr_of(ColourRole::Title));
    int presents = backend.presents;
    vcClockLoop();
    vcUpdateVIO();
    backend.wall_ms += 1;
    vcClockLoop();
    EXPECT_EQ(text(0, 35, 8), "13:05:10");
    EXPECT_GT(backend.presents, presents);
}

// Second by second the clock shows what the time zone says, across the ten
// seconds, a minute, an hour, midnight, a step of the wall clock either way
// and a change of summer time (Europe/Berlin, 2026-03-29, 01:59:59 UTC+1 is
// followed by 03:00:00 UTC+2).
TEST_F(KitWindow, ClockShowsTheLocalTimeOfEverySecond) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    VcWindow* clock = vcWinOpenX(0, 35, 0, 42, vcBorderFromID(0), nullptr, 0, vcColorFromID(1));
    const int64_t summer = 1774746000;  // 2026-03-29 01:00:00 UTC
    const struct {
        int64_t second;
        const char* shown;
    } kSteps[] = {
        {summer - 3600 - 12, "00:59:48"},
        {summer - 3600 - 11, "00:59:49"},
        {summer - 3600 - 10, "00:59:50"},
        {summer - 3600 - 1, "00:59:59"},
        {summer - 3600, "01:00:00"},
        {summer - 1, "01:59:59"},
        {summer, "03:00:00"},
        {summer + 1, "03:00:01"},
        {summer + 59, "03:00:59"},
        {summer + 60, "03:01:00"},
        {summer + 5000, "04:23:20"},
        {summer + 4990, "04:23:10"},
        {summer + 4991, "04:23:11"},
        {summer + 75599, "23:59:59"},
        {summer + 75600, "00:00:00"},
        {summer + 75601, "00:00:01"},
    };
    backend.wall_ms = kSteps[0].second * 1000;
    vcClock(clock, 0, 0, attr_of(ColourRole::Title));
    for (const auto& step : kSteps) {
        backend.wall_ms = step.second * 1000 + 500;
        vcClockLoop();
        EXPECT_EQ(text(0, 35, 8), step.shown) << step.second;
    }
    setenv("TZ", "UTC", 1);
    tzset();
}

// The event loop wakes as each second of the backend's clock begins and shows
// that second, before and after input alike: every second shows, each from
// its first millisecond, and none shows late.
TEST_F(KitWindow, ClockShowsEachSecondAsItBegins) {
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t t0 = (3600 * 13 + 60 * 5 + 9) * 1000LL;
    backend.wall_ms = t0 + 250;
    VcWindow* clock = vcWinOpenX(0, 35, 0, 42, vcBorderFromID(0), nullptr, 0, vcColorFromID(1));
    vcClock(clock, 0, 0, attr_of(ColourRole::Title));
    vcSetIdle(vcClockLoop);
    // Keys at odd moments, a burst among them; the run ends at 13:05:16.3.
    for (int64_t at : {t0 + 500, t0 + 1999, t0 + 2000, t0 + 3001, t0 + 4700, t0 + 4700})
        backend.at(at, {InputEvent::key, 'x', 0, 0});
    backend.at(t0 + 7300, {InputEvent::quit, 0, 0, 0});
    struct Shown {
        int64_t at;
        std::string text;
    };
    std::vector<Shown> shown;
    backend.on_present = [&](const ScreenBuffer& s) {
        shown.push_back({backend.wall_ms, ScreenView(s).text(0, 35, 8)});
    };
    vcProcessEvents();

    std::vector<std::string> changes;
    for (const Shown& s : shown) {
        char want[16];
        std::snprintf(want, sizeof want, "13:05:%02d", static_cast<int>(s.at / 1000 % 60));
        EXPECT_EQ(s.text, want) << "at " << s.at - t0 << " ms";
        if (changes.empty() || changes.back() != s.text) {
            // A new second shows as it begins (or at the start of the run).
            if (!changes.empty()) {
                EXPECT_EQ(s.at % 1000, 0) << s.text;
            }
            changes.push_back(s.text);
        }
    }
    std::vector<std::string> every = {"13:05:09", "13:05:10", "13:05:11", "13:05:12",
                                      "13:05:13", "13:05:14", "13:05:15", "13:05:16"};
    EXPECT_EQ(changes, every);
}

// A message that waits for a key leaves the clock running.
TEST_F(KitWindow, ClockRunsWhileAMessageWaitsForAKey) {
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t t0 = (3600 * 9 + 60 * 30) * 1000LL;
    backend.wall_ms = t0 + 100;
    VcWindow* clock = vcWinOpenX(0, 35, 0, 42, vcBorderFromID(0), nullptr, 0, vcColorFromID(1));
    vcClock(clock, 0, 0, attr_of(ColourRole::Title));
    vcSetIdle(vcClockLoop);
    backend.at(t0 + 3500, {InputEvent::key, 'x', 0, 0});
    std::vector<std::string> shown;
    backend.on_present = [&](const ScreenBuffer& s) {
        const std::string now = ScreenView(s).text(0, 35, 8);
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    };
    get_a_key();
    EXPECT_EQ(shown, (std::vector<std::string>{"09:30:00", "09:30:01", "09:30:02", "09:30:03"}));
}

}  // namespace

namespace {

// Presses on the scroll bars of a window the size of the Flight Log window.
TEST_F(KitWindow, ScrollBarsMoveTheViewByPressAndStayOnThePage) {
    VcWindow* w =
        vcCreateWin(nullptr, 1, 0, 23, 79, vcBorderFromID(1), " Log ",
                    VC_WF_VSCROLL | VC_WF_HSCROLL, 50, 90, vcColorFromID(1), 103, nullptr);
    struct Press {
        int row, col;
        int view_row, view_col;  // afterwards
    } presses[] = {
        {2, 79, 0, 0},                    // up arrow at the top: nothing to do
        {22, 79, 1, 0},                   // down arrow: one row
        {21, 79, 22, 0},                  // track below the thumb: one interior height
        {21, 79, 29, 0},                  // the page ends at row 50: 29 is the last view
        {22, 79, 29, 0}, {3, 79, 8, 0},   // track above the thumb: a page back
        {2, 79, 7, 0},   {23, 78, 7, 1},  // right arrow: one column
        {23, 70, 7, 12},                  // track right of the thumb: at most to the page's edge
        {23, 1, 7, 11},                   // left arrow
        {23, 5, 7, 0},                    // track left of the thumb
    };
    for (const auto& p : presses) {
        backend.mouse(VC_MOUSE_PRESS, p.row, p.col);
        backend.mouse(VC_MOUSE_RELEASE, p.row, p.col);
        vcProcessEvents();
        EXPECT_EQ(w->view_row, p.view_row) << p.row << "," << p.col;
        EXPECT_EQ(w->view_col, p.view_col) << p.row << "," << p.col;
    }
    // A double click on an arrow moves by one as well.
    backend.mouse(VC_MOUSE_DOUBLE, 22, 79);
    vcProcessEvents();
    EXPECT_EQ(w->view_row, 8);
}

int g_scroll_pressed = 0;
int press_for_scroll(VcObject*) {
    ++g_scroll_pressed;
    return 0;
}

// The page keys move the view as the bars do while a button has the focus,
// which takes only Enter: the whole page is reached without a mouse.
TEST_F(KitWindow, PageKeysMoveTheViewAsTheScrollBarsDo) {
    VcWindow* w =
        vcCreateWin(nullptr, 1, 0, 23, 79, vcBorderFromID(1), " Log ",
                    VC_WF_VSCROLL | VC_WF_HSCROLL, 50, 90, vcColorFromID(1), 103, nullptr);
    vcPushButton(w, 0, 1, " CALC ", press_for_scroll, nullptr, nullptr);
    vcStartForm(w, nullptr);
    struct Key {
        int code;
        int view_row, view_col;  // afterwards
    } keys[] = {
        {VK_UP, 0, 0},    {VK_PGUP, 0, 0},                      // at the top: nothing to do
        {VK_DOWN, 1, 0},  {VK_PGDN, 22, 0},  {VK_PGDN, 29, 0},  // 29 is the last view
        {VK_DOWN, 29, 0}, {VK_RIGHT, 29, 1}, {VK_END, 29, 1},  {VK_PGUP, 8, 1},
        {VK_LEFT, 8, 0},  {VK_LEFT, 8, 0},   {VK_HOME, 0, 0},  {VK_END, 29, 0},
    };
    for (const auto& k : keys) {
        backend.key(k.code);
        vcProcessEvents();
        EXPECT_EQ(w->view_row, k.view_row) << std::hex << k.code;
        EXPECT_EQ(w->view_col, k.view_col) << std::hex << k.code;
    }
    for (int i = 0; i < 12; ++i) backend.key(VK_RIGHT);
    vcProcessEvents();
    EXPECT_EQ(w->view_col, 12);  // the page's right edge
    EXPECT_EQ(g_scroll_pressed, 0);
}

}  // namespace

namespace {

// A child program gets the terminal; afterwards every window is drawn anew.
TEST_F(KitWindow, ConsoleGivenToAChildAndTakenBack) {
    VcWindow* w = vcWinOpenX(5, 10, 9, 29, vcBorderFromID(1), " Hi ", 0, vcColorFromID(4));
    vcUpdateVIO();
    EXPECT_EQ(vcSuspendConsole(), 0);
    EXPECT_EQ(backend.suspends, 1);
    backend.screen = ScreenBuffer{};  // what the child left behind
    EXPECT_EQ(vcResumeConsole(), 0);
    EXPECT_EQ(backend.screen.at(5, 10).ch, 0xDA);
    EXPECT_EQ(backend.screen.at(6, 11).attr, w->scheme->text);
}

}  // namespace

namespace {

int g_pressed = 0;
int count_press(VcObject*) {
    ++g_pressed;
    return 0;
}

// Nothing of one run of the kit reaches the next: a button armed by a press
// before the end is not pressed by a release after the restart, even when the
// new button is built in the same place.
TEST_F(KitWindow, RestartForgetsWhatTheLastRunLeft) {
    auto build = [] {
        VcWindow* w = vcCreateWin(nullptr, 5, 10, 9, 29, vcBorderFromID(1), " Hi ", 0, 0, 0,
                                  vcColorFromID(4), 7, nullptr);
        VcObject* ok = vcPushButton(w, 1, 1, " OK ", count_press, nullptr, nullptr);
        vcStartForm(w, ok);
    };
    g_pressed = 0;
    build();
    backend.mouse(VC_MOUSE_PRESS, 7, 12);
    vcProcessEvents();
    vcEnd();
    vcStart(0);
    build();
    backend.mouse(VC_MOUSE_RELEASE, 7, 12);
    vcProcessEvents();
    EXPECT_EQ(g_pressed, 0);
    // A press and release on the new button still press it.
    backend.click(7, 12);
    vcProcessEvents();
    EXPECT_EQ(g_pressed, 1);
}

}  // namespace

namespace {

// Input that arrives together is handled whole before the screen is updated:
// a burst of keys, a press with its release. Input that arrives apart is shown
// as it comes.
TEST_F(KitWindow, OneScreenUpdatePerBurstOfInput) {
    static int16_t value = 0;
    VcWindow* w = vcCreateWin(nullptr, 5, 10, 9, 29, vcBorderFromID(1), " Hi ", 0, 0, 0,
                              vcColorFromID(4), 7, nullptr);
    VcObject* field = vcNumField(w, 0, 0, "#####", &value, nullptr, nullptr);
    vcPushButton(w, 2, 1, " OK ", count_press, nullptr, nullptr);
    vcStartForm(w, field);
    vcUpdateVIO();

    struct Case {
        const char* what;
        std::function<void()> queue;
        int updates;
    } cases[] = {
        {"keys in one burst", [&] { backend.keys("1000"); }, 1},
        {"press and release together",
         [&] {
             backend.mouse(VC_MOUSE_PRESS, 8, 12);
             backend.mouse(VC_MOUSE_RELEASE, 8, 12);
         },
         1},
        {"keys a second apart",
         [&] {
             for (int i = 1; i <= 3; ++i)
                 backend.at(backend.wall_ms + 1000 * i, {InputEvent::key, VK_TAB, 0, 0});
         },
         3},
    };
    for (const auto& c : cases) {
        c.queue();
        int before = backend.presents;
        vcProcessEvents();
        EXPECT_EQ(backend.presents - before, c.updates) << c.what;
    }
    EXPECT_EQ(text(6, 11, 5), " 1000");
}

}  // namespace
