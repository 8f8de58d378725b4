// How the planner lives with its terminal: a resize, a terminal too small for
// it, a larger one, and suspending with Ctrl+Z.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expect.h"
#include "harness.h"
#include "processes.h"
#include "screens/colour_roles.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTooSmall = "Corvalo needs a terminal of 80 x 25 or larger";

// For a failure message: how the child stands with its signals, and where it waits.
std::string process_state(pid_t pid) {
    std::string out;
    for (const char* what : {"status", "wchan"}) {
        std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/" + what).c_str(), "r");
        if (!f) continue;
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::string_view l(line);
            if (std::string_view(what) == "wchan" || l.starts_with("State") ||
                l.starts_with("Sig") || l.starts_with("ShdPnd"))
                out += std::string(what) + ": " + std::string(l) + (l.ends_with('\n') ? "" : "\n");
        }
        std::fclose(f);
    }
    return out;
}

class TerminalLife : public ::testing::Test {
   protected:
    void SetUp() override {
        t_ = start_talvern();
        ASSERT_TRUE(t_->error().empty()) << t_->error();
        ASSERT_TRUE(t_->wait_for_text(0, 0, "Corvalo V1.2", kDefaultTimeout)) << t_->screen_text();
        ASSERT_TRUE(
            t_->wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout));
    }
    bool frame_shown() {
        return t_->text(0, 0, 12) == "Corvalo V1.2" && t_->text(3, 7, 18) == "Aircraft Selection" &&
               t_->cell_char(22, 59) == U'\u2518';
    }
    std::unique_ptr<Terminal> t_;
};

TEST_F(TerminalLife, TooSmallShowsAMessageUntilLargeEnough) {
    t_->resize(20, 70);
    ASSERT_TRUE(t_->wait_until(
        [&] { return t_->row_text(10).find(kTooSmall) != std::string::npos; }, kDefaultTimeout))
        << t_->screen_text();
    // Nothing typed or clicked meanwhile acts on the form nobody can see.
    t_->key(Key::Tab);
    t_->key(Key::Down);
    t_->type("5");
    t_->click(4, 30);
    t_->settle();
    t_->resize(25, 80);
    ASSERT_TRUE(t_->wait_until([&] { return frame_shown(); }, kDefaultTimeout))
        << t_->screen_text();
    EXPECT_TRUE(t_->wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout))
        << t_->screen_text();
    EXPECT_EQ(t_->attr(4, 6), attr_of(ColourRole::Focus)) << "the highlight moved:\n"
                                                          << t_->screen_text();
    // And the form takes keys again.
    t_->key(Key::Tab);
    EXPECT_TRUE(t_->wait_for_text(24, 0, " select an RPM used for cruise", kDefaultTimeout));
}

TEST_F(TerminalLife, EscStillEndsWhileTooSmall) {
    t_->resize(20, 70);
    ASSERT_TRUE(t_->wait_until(
        [&] { return t_->row_text(10).find(kTooSmall) != std::string::npos; }, kDefaultTimeout));
    t_->key(Key::Esc);
    auto st = t_->wait_exit(kDefaultTimeout);
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
    EXPECT_TRUE(Restored(*t_));
}

TEST_F(TerminalLife, LargerTerminalShowsTheScreenAtTheTopLeft) {
    t_->resize(30, 100);
    t_->key(Key::Tab);
    ASSERT_TRUE(t_->wait_for_text(24, 0, " select an RPM used for cruise", kDefaultTimeout));
    EXPECT_TRUE(frame_shown()) << t_->screen_text();
    EXPECT_EQ(t_->text(0, 61, 17), "TAB=Select Fields");
    for (int r : {0, 12, 29}) EXPECT_EQ(t_->cell_char(r, 90), U' ') << r;
    EXPECT_EQ(t_->cell_char(27, 10), U' ');
}

TEST_F(TerminalLife, CtrlZSuspendsAndResumingRedrawsEverything) {
    const std::size_t before = t_->mouse_modes().size();
    // Mouse reporting goes off when the terminal is handed back, and on again
    // when the program takes it once more.
    auto off_then_on = [&] {
        const auto& m = t_->mouse_modes();
        std::size_t i = before;
        while (i < m.size() && m[i] != 0) ++i;
        while (i < m.size() && m[i] == 0) ++i;
        return i < m.size();
    };
    t_->type("\x1a");
    // Without a job-control shell the stop is not carried out; with one it
    // is, and this continues the program.
    ASSERT_TRUE(t_->wait_until(
        [&] {
            const auto& m = t_->mouse_modes();
            for (std::size_t i = before; i < m.size(); ++i)
                if (m[i] == 0) return true;
            return false;
        },
        kDefaultTimeout))
        << process_state(t_->pid()) << t_->bytes_read() << " bytes read\n"
        << t_->screen_text();
    t_->send_signal(SIGCONT);
    ASSERT_TRUE(t_->wait_until([&] { return off_then_on() && frame_shown(); }, kDefaultTimeout))
        << t_->screen_text();
    EXPECT_TRUE(t_->altscreen());
    t_->key(Key::Tab);
    ASSERT_TRUE(t_->wait_for_text(24, 0, " select an RPM used for cruise", kDefaultTimeout))
        << t_->screen_text();
    t_->key(Key::Esc);
    auto st = t_->wait_exit(kDefaultTimeout);
    ASSERT_TRUE(st);
    EXPECT_TRUE(Restored(*t_));
}

// True while the child is blocked in write(): the terminal is not taking its output.
bool blocked_writing(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/syscall").c_str(), "r");
    if (!f) return false;
    long nr = -1;
    const bool read = std::fscanf(f, "%ld", &nr) == 1;
    std::fclose(f);
    return read && nr == SYS_write && process_state(pid).find("State:\tS") != std::string::npos;
}

// A Ctrl+Z typed while the screen is being written, here held up by a terminal
// that reads nothing for a while, is still a Ctrl+Z once the update is done.
TEST_F(TerminalLife, CtrlZDuringAnUpdateIsNotLost) {
    const std::size_t before = t_->mouse_modes().size();
    // Repaints that nobody reads, until one is stuck writing.
    bool stuck = false;
    for (int i = 0; i < 400 && !stuck; ++i) {
        t_->resize(i % 2 ? 25 : 26, 80);
        for (int k = 0; k < 20 && !stuck; ++k) {
            stuck = blocked_writing(t_->pid());
            if (!stuck) poll(nullptr, 0, 5);
        }
    }
    ASSERT_TRUE(stuck) << process_state(t_->pid());
    t_->type("\x1a");
    t_->resize(25, 80);
    ASSERT_TRUE(t_->wait_until(
        [&] {
            const auto& m = t_->mouse_modes();
            std::size_t i = before;
            while (i < m.size() && m[i] != 0) ++i;
            while (i < m.size() && m[i] == 0) ++i;
            return i < m.size() && frame_shown();
        },
        kDefaultTimeout))
        << process_state(t_->pid()) << t_->screen_text();
    t_->key(Key::Esc);
    ASSERT_TRUE(t_->wait_exit(kDefaultTimeout));
    EXPECT_TRUE(Restored(*t_));
}

// Back from Ctrl+Z under a job-control shell, the screen is painted once: the
// continue that ends the stop takes the terminal back, not the stop as well.
TEST(TerminalJobControl, ContinuedAfterCtrlZRepaintsOnce) {
    Options o;
    o.cwd = run_dir();
    o.env = {{"PS1", "prompt> "}};
    Terminal t({"/bin/sh", "-i"}, o);
    ASSERT_EQ(t.error(), "");
    ASSERT_TRUE(t.wait_for_text(0, 0, "prompt> ", kDefaultTimeout)) << t.screen_text();
    const std::size_t before_start = t.bytes_read();
    t.type("./talvern\r");
    ASSERT_TRUE(t.wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout));
    ASSERT_TRUE(t.settle());
    const std::size_t first_screen = t.bytes_read() - before_start;
    t.type("\x1a");
    ASSERT_TRUE(t.wait_until(
        [&] { return !t.altscreen() && t.screen_text().find("prompt> ", 8) != std::string::npos; },
        kDefaultTimeout))
        << t.screen_text();
    ASSERT_TRUE(t.settle());
    const std::size_t before_fg = t.bytes_read();
    t.type("fg\r");
    ASSERT_TRUE(t.wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout));
    ASSERT_TRUE(t.settle());
    // One whole screen, and the clock's ticks at most: two would be twice the first.
    EXPECT_LT(t.bytes_read() - before_fg, first_screen * 3 / 2);
    t.key(Key::Esc);
    ASSERT_TRUE(t.wait_until([&] { return at_shell_prompt(t, "prompt> "); }, kDefaultTimeout))
        << t.screen_text();
    t.type("exit\r");
    EXPECT_TRUE(t.wait_exit(kDefaultTimeout)) << t.screen_text();
}

// Under a job-control shell the stopped planner hears nothing of a resize: the
// shell holds the terminal then. On continuing it measures the terminal itself.
TEST(TerminalJobControl, AResizeWhileStoppedIsSeenOnContinuing) {
    Options o;
    o.cwd = run_dir();
    o.env = {{"PS1", "prompt> "}};
    Terminal t({"/bin/sh", "-i"}, o);
    ASSERT_EQ(t.error(), "");
    ASSERT_TRUE(t.wait_for_text(0, 0, "prompt> ", kDefaultTimeout)) << t.screen_text();
    t.type("./talvern\r");
    ASSERT_TRUE(t.wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout));
    t.type("\x1a");
    ASSERT_TRUE(t.wait_until(
        [&] { return !t.altscreen() && t.screen_text().find("prompt> ", 8) != std::string::npos; },
        kDefaultTimeout))
        << t.screen_text();
    t.resize(20, 70);
    t.type("fg\r");
    EXPECT_TRUE(t.wait_until(
        [&] {
            return t.row_text(10).find("Corvalo needs a terminal of 80 x 25 or larger") !=
                   std::string::npos;
        },
        kDefaultTimeout))
        << t.screen_text();
    t.resize(25, 80);
    EXPECT_TRUE(t.wait_for_text(0, 0, "Corvalo V1.2", kDefaultTimeout)) << t.screen_text();
    t.key(Key::Esc);
    ASSERT_TRUE(t.wait_until([&] { return at_shell_prompt(t, "prompt> "); }, kDefaultTimeout))
        << t.screen_text();
    t.type("exit\r");
    EXPECT_TRUE(t.wait_exit(kDefaultTimeout)) << t.screen_text();
}

// Stopped from outside (SIGSTOP: no Ctrl+Z, so the planner had no say), the
// planner finds the shell's line modes when it is continued: it takes the
// terminal back and repaints, and a key acts at once, without Enter.
TEST(TerminalJobControl, ContinuedAfterAStopFromOutsideTakesTheTerminalBack) {
    Options o;
    o.cwd = run_dir();
    o.env = {{"PS1", "prompt> "}};
    // bash puts its own line modes back whenever a job stops, as login shells do.
    Terminal t({"/bin/bash", "--norc", "--noprofile", "-i"}, o);
    ASSERT_EQ(t.error(), "");
    ASSERT_TRUE(t.wait_for_text(0, 0, "prompt> ", kDefaultTimeout)) << t.screen_text();
    t.type("./talvern\r");
    ASSERT_TRUE(t.wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout));
    const pid_t planner = only_child(t.pid());
    ASSERT_GT(planner, 0);
    ASSERT_EQ(kill(planner, SIGSTOP), 0);
    ASSERT_TRUE(t.wait_until([&] { return t.screen_text().find("Stopped") != std::string::npos; },
                             kDefaultTimeout))
        << t.screen_text();
    t.settle();
    t.type("fg\r");
    ASSERT_TRUE(t.wait_until(
        [&] {
            const std::string s = t.screen_text();
            return s.find("Stopped") == std::string::npos && s.find("fg") == std::string::npos &&
                   t.text(3, 7, 18) == "Aircraft Selection";
        },
        kDefaultTimeout))
        << "not repainted:\n"
        << t.screen_text();
    t.key(Key::Tab);
    EXPECT_TRUE(t.wait_for_text(24, 0, " select an RPM used for cruise", kDefaultTimeout))
        << t.screen_text();
    t.key(Key::Esc);
    ASSERT_TRUE(t.wait_until([&] { return at_shell_prompt(t, "prompt> "); }, kDefaultTimeout))
        << t.screen_text();
    t.type("exit\r");
    EXPECT_TRUE(t.wait_exit(kDefaultTimeout)) << t.screen_text();
}

// A crash gives the terminal back first, then lets whatever handled the
// signal before (a sanitizer's report, or the default end) have it.
TEST_F(TerminalLife, CrashHandsOnToThePreviousHandler) {
    ASSERT_TRUE(t_->send_signal(SIGSEGV));
    auto st = t_->wait_exit(kDefaultTimeout);
    ASSERT_TRUE(st);
    EXPECT_TRUE(Restored(*t_));
#ifdef __SANITIZE_ADDRESS__
    EXPECT_NE(t_->screen_text().find("AddressSanitizer"), std::string::npos)
        << "the sanitizer's report is missing:\n"
        << t_->screen_text();
#else
    EXPECT_TRUE(st->signaled && st->signal == SIGSEGV) << st->describe();
#endif
}

// The cursor shows after the program, however it was shown when the program
// last took the terminal back from a child: here the worksheet's text cursor
// is on, and NEW and System come in one read, so no screen is drawn between.
TEST(TerminalCursor, VisibleAfterExitWhateverItWasWhenAChildRan) {
    Options opt;
    opt.env = {{"COMSPEC", "/bin/true"}, {"SHELL", "/bin/true"}};
    auto t = start_talvern(opt);
    ASSERT_TRUE(t->wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout));
    t->click(19, 45);  // Continue
    ASSERT_TRUE(t->wait_for_text(24, 0, "Get Trip", kDefaultTimeout)) << t->screen_text();
    t->key(Key::Tab);  // the first segment's name: the text cursor shows
    ASSERT_TRUE(t->wait_until([&] { return t->cursor_visible(); }, kDefaultTimeout));
    t->settle();
    // NEW (row 3, column 15) and System (row 19, column 33), pressed and released.
    t->write_raw("\x1b[<0;16;4M\x1b[<0;16;4m\x1b[<0;34;20M\x1b[<0;34;20m");
    ASSERT_TRUE(t->wait_for_text(24, 0, "Shell to Dos", kDefaultTimeout)) << t->screen_text();
    t->settle();
    EXPECT_FALSE(t->cursor_visible());
    t->click(21, 45);  // Exit
    auto st = t->wait_exit(kDefaultTimeout);
    ASSERT_TRUE(st) << t->screen_text();
    EXPECT_TRUE(Restored(*t));
}

// A terminal type that cannot place the cursor is refused as an unknown one is,
// before anything is drawn, with a message that says why; the message is all
// the program writes (the sanitizer build would add its report of what curses
// left allocated).
TEST(TerminalType, UnusableTypesAreRefusedWithAMessage) {
    const std::string not_known = "talvern: this terminal type is not known (check TERM)";
    const struct {
        const char* what;
        std::string term;
        std::string message;
    } cases[] = {
        {"dumb", "dumb", "talvern: this terminal cannot move the cursor (check TERM)"},
        {"unknown", "no-such-terminal-type", not_known},
        {"5000 characters", std::string(5000, 'x'), not_known},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = start_talvern(with_env("TERM", c.term));
        ASSERT_EQ(t->error(), "");
        auto st = t->wait_exit(kDefaultTimeout);
        ASSERT_TRUE(st);
        EXPECT_TRUE(st->exited && st->code == 1) << st->describe();
        std::string want = c.message;
        want.resize(80, ' ');
        EXPECT_EQ(t->row_text(0), want) << t->screen_text();
        std::string below;
        for (int r = 1; r < 25; ++r) below += t->row_text(r);
        EXPECT_EQ(below.find_first_not_of(' '), std::string::npos) << t->screen_text();
        EXPECT_TRUE(Restored(*t));
    }
}

// The terminal's own report of its size is what the screen is: COLUMNS and
// LINES, which a shell sets once and a resize or a slip of the keyboard leaves
// wrong, neither refuse a good terminal nor hide the screen on one.
TEST(TerminalSize, TheTerminalsOwnSizeOutweighsColumnsAndLines) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
        {{"COLUMNS", "99999"}},
        {{"LINES", "99999"}},
        {{"COLUMNS", "99999"}, {"LINES", "99999"}},
        {{"COLUMNS", "40"}, {"LINES", "10"}},
    };
    for (const auto& env : cases) {
        Options o;
        o.env = env;
        SCOPED_TRACE(env.front().first + "=" + env.front().second);
        auto t = start_talvern(o);
        ASSERT_EQ(t->error(), "");
        EXPECT_TRUE(t->wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout))
            << t->screen_text();
        t->key(Key::Esc);
        auto st = t->wait_exit(kDefaultTimeout);
        ASSERT_TRUE(st);
        EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
        EXPECT_TRUE(Restored(*t));
    }
}

// Without colours every highlight still shows: the focused entry, the entry
// of a list without the focus, and the plain entries all look different.
TEST(TerminalType, HighlightsStayVisibleWithoutColour) {
    auto t = start_talvern(with_env("TERM", "vt100"));
    ASSERT_EQ(t->error(), "");
    ASSERT_TRUE(t->wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout))
        << t->screen_text();
    t->key(Key::Tab);
    ASSERT_TRUE(t->wait_for_text(24, 0, " select an RPM used for cruise", kDefaultTimeout));
    t->settle();
    // The one entry of a list (rows 4 to 11 at column `col`) that looks unlike the others.
    auto odd_row = [&](int col) {
        std::map<int, int> looks;
        for (int r = 4; r < 12; ++r) ++looks[t->style(r, col)];
        for (int r = 4; r < 12; ++r)
            if (looks[t->style(r, col)] == 1 && looks.size() == 2) return r;
        return -1;
    };
    const int highlight = odd_row(6);  // the aircraft list, without the focus now
    const int focused = odd_row(29);   // the rpm list, with it
    ASSERT_NE(highlight, -1) << "the aircraft list's highlight cannot be seen";
    ASSERT_NE(focused, -1) << "the rpm list's focus cannot be seen";
    EXPECT_NE(t->style(highlight, 6), t->style(focused, 29))
        << "a highlight without the focus looks like the focus";
    // The window's shadow (two columns right of its border) is no highlight.
    for (int r = 4; r < 12; ++r) EXPECT_EQ(t->style(r, 60) & kBold, 0) << "shadow row " << r;
    t->key(Key::Esc);
    ASSERT_TRUE(t->wait_exit(kDefaultTimeout));
    EXPECT_TRUE(Restored(*t));
}

}  // namespace
}  // namespace e2e
