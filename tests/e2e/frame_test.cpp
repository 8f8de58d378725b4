// The planner's main frame as a user sees it in an xterm: title line with clock, background,
// help line, the Performance Data window with its shadow, clicks outside it, and the ways out.
#include <signal.h>
#include <vterm.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <map>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "screens/colour_roles.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// ---- what the frame looks like; everything below asserts through these

constexpr int kTitleRow = 0;
struct Placed {
    int col;
    const char* text;
};
constexpr Placed kTitleTexts[] = {{0, "Corvalo V1.2"}, {50, "ESC=Quit"}, {61, "TAB=Select Fields"}};
constexpr int kClockCol = 35;  // hh:mm:ss in columns 35..42
constexpr int kClockLen = 8;

constexpr int kBackTop = 1, kBackBottom = 23;
constexpr char32_t kBackChar = U'\u2590';  // code page 437 0xDE, right half block

constexpr int kHelpRow = 24;

struct WindowLook {
    int top, left, bottom, right;
    const char* title;
    int border_attr, title_attr, text_attr;
};
constexpr WindowLook kPerfWin{1,
                              3,
                              22,
                              59,
                              " Performance Data ",
                              attr_of(ColourRole::FormText),
                              attr_of(ColourRole::Help),
                              attr_of(ColourRole::FormText)};
// Interior columns no object of the form will ever cover (window-relative): the first and the
// last two, so these checks stay true when the form gets its fields.
constexpr int kFreeInteriorCols[] = {0, 53, 54};

// The PC drop shadow: one row below, two columns to the right, shifted by the same amounts,
// keeping the character underneath in dark grey on black.
constexpr int kShadowDown = 1, kShadowRight = 2;

constexpr int kBellsPerPress = 1, kBellsPerRelease = 1;  // outside the current window

constexpr auto kStartTimeout = kDefaultTimeout;
constexpr auto kExitTimeout = kDefaultTimeout;

// ---- helpers

int title_col(const WindowLook& w) {
    int len = static_cast<int>(to_u32(w.title).size());
    return w.left + (w.right - w.left + 1 - len) / 2;
}

bool looks_like_clock(const std::string& s) {
    if (s.size() != 8) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        bool colon = i == 2 || i == 5;
        if (colon ? s[i] != ':' : (s[i] < '0' || s[i] > '9')) return false;
    }
    return true;
}

std::string clock_text(const Terminal& t) {
    return t.text(kTitleRow, kClockCol, kClockLen);
}

bool frame_complete(const Terminal& t) {
    return t.text(kTitleRow, 0, 12) == "Corvalo V1.2" && looks_like_clock(clock_text(t)) &&
           t.cell_char(kPerfWin.bottom, kPerfWin.right) == U'┘';
}

using forms::snapshot;

class Frame : public testing::Test {
   protected:
    void SetUp() override {
        t_ = start_talvern();
        ASSERT_EQ(t_->error(), "");
        ASSERT_TRUE(t_->wait_until([&] { return frame_complete(*t_); }, kStartTimeout))
            << "no complete frame within " << kStartTimeout.count() << " s:\n"
            << t_->screen_text();
        // Let the first paint finish before anything is compared against it.
        t_->settle();
    }

    std::unique_ptr<Terminal> t_;
};

// ---- the frame

TEST_F(Frame, TitleLine) {
    std::string row(80, ' ');
    for (const auto& p : kTitleTexts)
        row.replace(static_cast<std::size_t>(p.col), std::strlen(p.text), p.text);
    row.replace(kClockCol, kClockLen, std::string(kClockLen, '.'));
    ExpectedScreen want{.top = kTitleRow,
                        .left = 0,
                        .text = {row},
                        .attrs = {std::string(80, 'T')},
                        .keys = {{'T', attr_of(ColourRole::Title)}},
                        .any_char = U'.'};
    EXPECT_TRUE(Shows(*t_, want));
}

TEST_F(Frame, ClockShowsLocalTimeAndAdvances) {
    std::string first = clock_text(*t_);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int shown = std::stoi(first.substr(0, 2)) * 3600 + std::stoi(first.substr(3, 2)) * 60 +
                std::stoi(first.substr(6, 2));
    int actual = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    int off = ((shown - actual) % 86400 + 86400) % 86400;
    EXPECT_TRUE(off <= 2 || off >= 86400 - 2)
        << "clock shows " << first << ", local time is " << local.tm_hour << ":" << local.tm_min
        << ":" << local.tm_sec;

    ASSERT_TRUE(t_->wait_until([&] { return clock_text(*t_) != first; }, kDefaultTimeout))
        << "clock stood at " << first;
    EXPECT_TRUE(looks_like_clock(clock_text(*t_))) << clock_text(*t_);
    for (int c = kClockCol; c < kClockCol + kClockLen; ++c)
        EXPECT_EQ(t_->attr(kTitleRow, c), attr_of(ColourRole::Title)) << "column " << c;
}

TEST_F(Frame, BackgroundWhereNoWindowCoversIt) {
    const int shadow_right = kPerfWin.right + kShadowRight;
    const int shadow_bottom = kPerfWin.bottom + kShadowDown;
    const ExpectedScreen strips[] = {
        uniform(kBackTop, 0, kBackBottom, kPerfWin.left - 1, kBackChar,
                attr_of(ColourRole::Backdrop)),
        uniform(kBackTop, shadow_right + 1, kBackBottom, 79, kBackChar,
                attr_of(ColourRole::Backdrop)),
        // The shadow starts lower and further right than the window: these cells stay clear.
        uniform(kPerfWin.top, kPerfWin.right + 1, kPerfWin.top + kShadowDown - 1, shadow_right,
                kBackChar, attr_of(ColourRole::Backdrop)),
        uniform(shadow_bottom, kPerfWin.left, kBackBottom, kPerfWin.left + kShadowRight - 1,
                kBackChar, attr_of(ColourRole::Backdrop)),
    };
    for (const auto& s : strips) EXPECT_TRUE(Shows(*t_, s));
}

TEST_F(Frame, HelpLine) {
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(t_->attr(kHelpRow, c), attr_of(ColourRole::Help)) << "column " << c;
}

TEST_F(Frame, PerformanceDataWindowBorderAndTitle) {
    const auto& w = kPerfWin;
    const int inner = w.right - w.left - 1;
    const int tcol = title_col(w);
    const int tlen = static_cast<int>(to_u32(w.title).size());

    std::string top = "┌", top_keys = "b", bottom = "└", bottom_keys = "b";
    for (int c = w.left + 1; c < w.right; ++c) {
        bool in_title = c >= tcol && c < tcol + tlen;
        top += in_title
                   ? to_utf8(std::u32string(1, to_u32(w.title)[static_cast<std::size_t>(c - tcol)]))
                   : "─";
        top_keys += in_title ? 't' : 'b';
    }
    top += "┐";
    top_keys += 'b';
    for (int i = 0; i < inner; ++i) bottom += "─";
    bottom += "┘";
    bottom_keys += std::string(inner + 1, 'b');
    const std::map<char, int> keys{{'b', w.border_attr}, {'t', w.title_attr}};

    EXPECT_TRUE(Shows(
        *t_, ExpectedScreen{
                 .top = w.top, .left = w.left, .text = {top}, .attrs = {top_keys}, .keys = keys}));
    EXPECT_TRUE(Shows(*t_, ExpectedScreen{.top = w.bottom,
                                          .left = w.left,
                                          .text = {bottom},
                                          .attrs = {bottom_keys},
                                          .keys = keys}));
    EXPECT_TRUE(Shows(*t_, uniform(w.top + 1, w.left, w.bottom - 1, w.left, U'│', w.border_attr)));
    EXPECT_TRUE(
        Shows(*t_, uniform(w.top + 1, w.right, w.bottom - 1, w.right, U'│', w.border_attr)));
}

TEST_F(Frame, PerformanceDataWindowInterior) {
    const auto& w = kPerfWin;
    for (int col : kFreeInteriorCols) {
        SCOPED_TRACE("interior column " + std::to_string(col));
        int c = w.left + 1 + col;
        EXPECT_TRUE(Shows(*t_, uniform(w.top + 1, c, w.bottom - 1, c, U' ', w.text_attr)));
    }
}

TEST_F(Frame, DropShadow) {
    const auto& w = kPerfWin;
    // Right of the window, from one row below its top to one row below its bottom.
    EXPECT_TRUE(
        Shows(*t_, uniform(w.top + kShadowDown, w.right + 1, w.bottom + kShadowDown,
                           w.right + kShadowRight, kBackChar, attr_of(ColourRole::Shadow))));
    // Below the window, shifted right by the shadow's width.
    EXPECT_TRUE(
        Shows(*t_, uniform(w.bottom + 1, w.left + kShadowRight, w.bottom + kShadowDown,
                           w.right + kShadowRight, kBackChar, attr_of(ColourRole::Shadow))));
}

// Two corners as a picture, to see the pieces fit together.
TEST_F(Frame, Corners) {
    const std::map<char, int> keys{{'T', attr_of(ColourRole::Title)},
                                   {'B', attr_of(ColourRole::Backdrop)},
                                   {'w', attr_of(ColourRole::FormText)},
                                   {'S', attr_of(ColourRole::Shadow)},
                                   {'H', attr_of(ColourRole::Help)}};
    EXPECT_TRUE(Shows(*t_, ExpectedScreen{.top = 0,
                                          .left = 0,
                                          .text = {"Corvalo ",  //
                                                   "▐▐▐┌────", "▐▐▐│    "},
                                          .attrs = {"TTTTTTTT",  //
                                                    "BBBwwwww", "BBBwwwww"},
                                          .keys = keys}));
    EXPECT_TRUE(Shows(*t_, ExpectedScreen{.top = 20,
                                          .left = 57,
                                          .text = {"  │▐▐▐▐",  //
                                                   "  │▐▐▐▐", "──┘▐▐▐▐", "▐▐▐▐▐▐▐", "       "},
                                          .attrs = {"wwwSSBB",  //
                                                    "wwwSSBB", "wwwSSBB", "SSSSSBB", "HHHHHHH"},
                                          .keys = keys}));
}

TEST_F(Frame, TerminalModesWhileRunning) {
    EXPECT_TRUE(t_->altscreen());
    // Motion reporting, so that moves and drags reach the program.
    EXPECT_EQ(t_->mouse_mode(), VTERM_PROP_MOUSE_MOVE);
    EXPECT_FALSE(t_->cursor_visible());  // window 101 shows no text cursor
    EXPECT_EQ(t_->bells(), 0);
}

// Without a UTF-8 locale the frame falls back to characters the terminal can show.
TEST(FrameLocale, NonUtf8LocaleStaysReadable) {
    Options opt;
    opt.env = {{"LANG", "C"}};
    auto t = start_talvern(opt);
    ASSERT_EQ(t->error(), "");
    ASSERT_TRUE(t->wait_until(
        [&] {
            return t->text(kTitleRow, 0, 12) == "Corvalo V1.2" && looks_like_clock(clock_text(*t));
        },
        kStartTimeout))
        << t->screen_text();
    t->settle();
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->cols(); ++c) {
            char32_t ch = t->cell_char(r, c);
            EXPECT_TRUE(ch >= 0x20 && ch != 0x7F && (ch < 0x80 || ch > 0x9F) && ch != U'\uFFFD')
                << "(" << r << "," << c << ") shows U+" << std::hex << static_cast<unsigned>(ch);
        }
    EXPECT_EQ(t->attr(10, 70), attr_of(ColourRole::Backdrop));
    EXPECT_EQ(t->attr(kPerfWin.top, kPerfWin.left), kPerfWin.border_attr);
    // The aircraft list's scroll bar (column 26): its thumb stands out from its track.
    EXPECT_NE(t->cell_char(5, 26), t->cell_char(6, 26)) << t->screen_text();
}

// ---- the mouse outside the current window

struct Spot {
    const char* name;
    int row, col;
};
constexpr Spot kOutside[] = {
    {"title line", 0, 5}, {"clock", 0, 38},      {"background", 10, 70},
    {"shadow", 23, 30},   {"help line", 24, 10},
};

TEST_F(Frame, PressAndReleaseOutsideTheWindowRingAndChangeNothing) {
    for (const auto& spot : kOutside) {
        SCOPED_TRACE(spot.name);
        auto before = snapshot(*t_);
        int bells = t_->bells();

        t_->mouse_press(spot.row, spot.col);
        EXPECT_TRUE(
            t_->wait_until([&] { return t_->bells() >= bells + kBellsPerPress; }, kDefaultTimeout));
        t_->settle();
        EXPECT_EQ(t_->bells(), bells + kBellsPerPress) << "after the press";

        t_->mouse_release(spot.row, spot.col);
        int want = bells + kBellsPerPress + kBellsPerRelease;
        EXPECT_TRUE(t_->wait_until([&] { return t_->bells() >= want; }, kDefaultTimeout));
        t_->settle();
        EXPECT_EQ(t_->bells(), want) << "after the release";
        EXPECT_TRUE(snapshot(*t_) == before) << t_->screen_text();
    }
}

// Press and release one at a time, each given time to arrive on its own.
void slow_click(Terminal& t, int row, int col) {
    t.mouse_press(row, col);
    t.settle();
    t.mouse_release(row, col);
    t.settle();
}

TEST_F(Frame, ClickInsideTheWindowIsSilent) {
    // An outside click after the inside one proves the first was handled.
    slow_click(*t_, 12, 30);
    slow_click(*t_, 0, 5);
    int want = kBellsPerPress + kBellsPerRelease;
    EXPECT_TRUE(t_->wait_until([&] { return t_->bells() >= want; }, kDefaultTimeout));
    t_->settle();
    EXPECT_EQ(t_->bells(), want);
    EXPECT_TRUE(frame_complete(*t_));
}

// A quick click reaches the program as press and release in one read; curses then reports a
// click instead of the two events, and both must still be seen.
TEST_F(Frame, QuickClickOutsideRingsForPressAndRelease) {
    t_->click(0, 5);
    int want = kBellsPerPress + kBellsPerRelease;
    EXPECT_TRUE(t_->wait_until([&] { return t_->bells() >= want; }, kDefaultTimeout));
    t_->settle();
    EXPECT_EQ(t_->bells(), want);
}

// ---- the ways out

TEST_F(Frame, EscEndsTheProgramAndGivesTheTerminalBack) {
    t_->key(Key::Esc);
    auto st = t_->wait_exit(kExitTimeout);
    ASSERT_TRUE(st) << "still running " << kExitTimeout.count() << " s after ESC:\n"
                    << t_->screen_text();
    EXPECT_TRUE(Restored(*t_));
}

// Ctrl+C and Ctrl+\ end the program as ESC does, the route gone with it, but by
// their signal: a shell reports 130 and 131.
TEST(FrameKeys, CtrlCAndCtrlBackslashEndTheProgramByTheirSignal) {
    const struct {
        const char* name;
        const char* key;
        int sig;
    } cases[] = {{"Ctrl+C", "\x03", SIGINT}, {"Ctrl+\\", "\x1c", SIGQUIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = start_talvern();
        ASSERT_EQ(t->error(), "");
        ASSERT_TRUE(t->wait_until([&] { return frame_complete(*t); }, kStartTimeout));
        t->settle();
        t->write_raw(c.key);
        auto st = t->wait_exit(kExitTimeout);
        ASSERT_TRUE(st) << "still running after " << c.name;
        EXPECT_TRUE(st->signaled && st->signal == c.sig) << st->describe();
        EXPECT_TRUE(Restored(*t));
    }
}

struct Ending {
    const char* name;
    int sig;
};
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class FrameSignal : public Frame, public testing::WithParamInterface<Ending> {};

TEST_P(FrameSignal, EndsTheProgramAndGivesTheTerminalBack) {
    ASSERT_TRUE(t_->send_signal(GetParam().sig));
    auto st = t_->wait_exit(kExitTimeout);
    ASSERT_TRUE(st) << "still running " << kExitTimeout.count() << " s after the signal";
    EXPECT_TRUE(Restored(*t_)) << st->describe();
}

INSTANTIATE_TEST_SUITE_P(Signals, FrameSignal,
                         testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                         Ending{"SIGHUP", SIGHUP}, Ending{"SIGSEGV", SIGSEGV},
                                         Ending{"SIGABRT", SIGABRT}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace e2e
