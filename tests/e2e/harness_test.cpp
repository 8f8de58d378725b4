// The harness checked against plain shell commands, so that a failing planner test points at
// the planner and not at the harness.
#include "harness.h"

#include <signal.h>
#include <vterm.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "expect.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Runs short shell scripts in a Terminal and checks what it reports: screen text, colours, bells,
// exit statuses, signals, timeouts, and the bytes sent for keys and mouse. Most tests start their
// script through sh, which records a failure if the child did not start. To check input,
// byte_reader has the script print what it receives as hex on the screen, and squeeze strips the
// spaces before the comparison. A test reads the screen only after a wait: for exit when the
// script ends by itself, otherwise for text the script prints once it is prepared.
std::unique_ptr<Terminal> sh(const std::string& script, Options options = {}) {
    auto t = std::make_unique<Terminal>(std::vector<std::string>{"/bin/sh", "-c", script},
                                        std::move(options));
    EXPECT_EQ(t->error(), "");
    return t;
}

// Drops every space, not just the padding at the end of a row, so od's " 1b 5b 41" compares as
// "1b5b41" and "25 80" as "2580".
std::string squeeze(std::string s) {
    std::erase(s, ' ');
    return s;
}

TEST(Harness, ReadsTextRowsAndCells) {
    // The doubled backslashes leave the escapes for the shell's printf to decode; \342\226\220 is
    // the UTF-8 form of U+2590.
    auto t = sh("printf 'hello\\r\\n  w\\342\\226\\220rld'");
    // Row 1 is printed last, so once it is there row 0 is complete too.
    ASSERT_TRUE(t->wait_for_text(1, 2, "w▐rld")) << t->screen_text();
    EXPECT_EQ(t->row_text(0), "hello" + std::string(75, ' '));
    EXPECT_EQ(t->cell_char(1, 3), U'\u2590');
    EXPECT_EQ(t->cell_char(1, 0), U' ');  // never written
    EXPECT_EQ(t->cell_char(24, 79), U' ');
    EXPECT_EQ(t->text(0, 1, 3), "ell");
    // The script prints 16 bytes: 5 for hello, 2 for CR LF, 2 spaces, w, 3 for the block character
    // and 3 for rld.
    EXPECT_GE(t->bytes_read(), 16u);
}

TEST(Harness, RebuildsPcAttributeBytes) {
    struct Case {
        const char* sgr;
        // Foreground in the low four bits, background in bits 4 to 6, blink in bit 7. ANSI numbers
        // red 1 and blue 4, the PC the other way round, so red on blue is 4 + 1 * 16 = 0x14.
        int attr;
    };
    const Case cases[] = {
        {"", 0x07},                         // terminal defaults: light grey on black
        {"\\033[31;44m", 0x14},             // red on blue: ANSI and PC orders differ
        {"\\033[33;42m", 0x26},             // brown on green
        {"\\033[36;40m", 0x03},             // cyan stays cyan
        {"\\033[94;41m", 0x49},             // bright blue on red
        {"\\033[93;45m", 0x5E},             // yellow on magenta
        {"\\033[38;5;14;48;5;6m", 0x3B},    // 256-colour form of light cyan on cyan
        {"\\033[5;97;45m", 0xDF},           // blinking white on magenta
        {"\\033[5;30;47m", 0xF0},           // blink on black: bit 7 only
        {"\\033[7;31;44m", 0x41},           // reverse video shows the colours swapped
        {"\\033[1;31m", 0x04},              // bold does not brighten
        {"\\033[38;5;200m", kNotPcColour},  // beyond the 16 colours
        {"\\033[104m", kNotPcColour},       // a bright background is no PC colour
    };
    std::string script = "printf '";
    // Escape sequences take up no cell, so the X of case i lands in column i of row 0. The reset
    // before each one keeps colours, blink and reverse from leaking into the next case.
    for (const auto& c : cases) script += std::string("\\033[0m") + c.sgr + "X";
    script += "\\033[0m'";
    auto t = sh(script);
    ASSERT_TRUE(t->wait_exit());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].sgr);
        EXPECT_EQ(t->cell_char(0, static_cast<int>(i)), U'X');
        EXPECT_EQ(t->attr(0, static_cast<int>(i)), cases[i].attr);
    }
    // Column 70 lies beyond the last X, so this cell was never written and must still show the
    // defaults.
    EXPECT_EQ(t->attr(0, 70), 0x07);
}

TEST(Harness, CountsBells) {
    auto t = sh("printf 'a\\007\\007b\\007'");
    ASSERT_TRUE(t->wait_exit());
    EXPECT_EQ(t->bells(), 3);
    EXPECT_EQ(t->text(0, 0, 2), "ab");
}

TEST(Harness, ReportsExitStatus) {
    struct Case {
        std::vector<std::string> argv;
        bool exited;
        // The exit code when exited is true, otherwise the signal number. A program that cannot be
        // executed counts as a normal exit with 127, as in a shell.
        int value;
    };
    const Case cases[] = {
        {{"/bin/sh", "-c", "true"}, true, 0},
        {{"/bin/sh", "-c", "exit 3"}, true, 3},
        {{"/bin/sh", "-c", "kill -TERM $$"}, false, SIGTERM},
        {{"/nonexistent/program"}, true, 127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.back());
        Terminal t(c.argv);
        auto st = t.wait_exit();
        ASSERT_TRUE(st);
        EXPECT_EQ(st->exited, c.exited) << st->describe();
        EXPECT_EQ(c.exited ? st->code : st->signal, c.value) << st->describe();
    }
}

TEST(Harness, DeliversSignals) {
    // The shell runs a trap only between foreground commands, so the short sleep bounds how long
    // the signal waits.
    auto t = sh("trap 'exit 42' TERM; printf ready; while :; do sleep 0.05; done");
    // "ready" is printed after the trap is set; a signal sent earlier could kill the shell instead
    // of giving 42.
    ASSERT_TRUE(t->wait_for_text(0, 0, "ready"));
    EXPECT_TRUE(t->send_signal(SIGTERM));
    auto st = t->wait_exit();
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->exited && st->code == 42) << st->describe();
    EXPECT_FALSE(t->send_signal(SIGTERM));  // nothing left to signal

    // exec puts sleep in the shell's place under the same pid, so the signal reaches sleep itself
    // and ends it by the default action.
    auto u = sh("printf ready; exec sleep 30");
    ASSERT_TRUE(u->wait_for_text(0, 0, "ready"));
    u->send_signal(SIGHUP);
    st = u->wait_exit();
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->signaled && st->signal == SIGHUP) << st->describe();
}

TEST(Harness, WaitingGivesUpAtItsTimeout) {
    auto t = sh("printf start; exec sleep 30");
    ASSERT_TRUE(t->wait_for_text(0, 0, "start"));
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(t->wait_for_text(0, 0, "never", 300ms));
    EXPECT_FALSE(t->wait_exit(200ms));
    // The two waits add up to half a second and the child lives for 30, so 20 s tells the cases
    // apart even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - t0,
              20s);  // gave up, not waited for the child to end
}

// A program silent because it is still computing has not settled: only one that
// waits has (a loaded machine makes any program's pauses long).
TEST(Harness, SettlingWaitsForAChildStillAtWork) {
    // The loop prints nothing while it keeps the processor busy, so a settle that looked only at
    // the quiet time could return before " done" appears.
    auto t =
        sh("printf start; i=0; while [ $i -lt 300000 ]; do i=$((i+1)); done; printf ' done';"
           " exec sleep 30");
    ASSERT_TRUE(t->wait_for_text(0, 0, "start"));
    EXPECT_TRUE(t->settle());
    EXPECT_EQ(t->text(0, 0, 10), "start done") << t->screen_text();
}

TEST(Harness, RunsInScratchCopyWithEnvironment) {
    namespace fs = std::filesystem;
    ScratchDir source(ScratchDir::Cwd::stay);
    ASSERT_EQ(source.error(), "");
    {
        // The stream is a temporary, closed at the end of the statement, so the contents are on
        // disk before the directory is copied.
        std::ofstream(fs::path(source.path()) / "data.txt") << "payload";
        std::ofstream(fs::path(source.path()) / "tool.sh")
            << "#!/bin/sh\n"
               "cat data.txt\n"
               "printf '|%s|%s|%s|%s|%s|\\r\\n' \"$FOO\" \"$TERM\" \"$LANG\" "
               "\"${LC_ALL-none}\" \"${HOME-none}\"\n"
               "pwd; stty size\n";
        fs::permissions(fs::path(source.path()) / "tool.sh", fs::perms::owner_all);
        fs::create_directory(fs::path(source.path()) / "subdir");  // only files are copied
    }
    Options opt;
    opt.copy_from = source.path();
    // The defaults leave out LC_*, so seeing LC_ALL in the output shows that these entries are
    // applied after them.
    opt.env = {{"FOO", "bar"}, {"LC_ALL", "C.UTF-8"}};
    opt.unset_env = {"HOME"};
    std::string scratch;
    {
        // The inner scope ends the Terminal's life before the last check, which expects the
        // scratch copy to be gone with it. The slash in ./tool.sh avoids the PATH lookup, so the
        // copied script is the one run.
        Terminal t({"./tool.sh"}, opt);
        ASSERT_EQ(t.error(), "");
        scratch = t.dir();
        EXPECT_NE(scratch, source.path());
        EXPECT_TRUE(fs::exists(fs::path(scratch) / "data.txt"));
        EXPECT_FALSE(fs::exists(fs::path(scratch) / "subdir"));
        auto st = t.wait_exit();
        ASSERT_TRUE(st && st->exited && st->code == 0) << t.screen_text();
        EXPECT_EQ(t.text(0, 0, 7), "payload");
        // data.txt has no newline at its end, so the printf fields follow on the same row, after
        // the 7 characters of "payload".
        EXPECT_EQ(squeeze(t.row_text(0)).substr(7), "|bar|xterm-256color|C.UTF-8|C.UTF-8|none|");
        EXPECT_EQ(squeeze(t.row_text(1)), scratch);
        EXPECT_EQ(squeeze(t.row_text(2)), "2580");
    }
    EXPECT_FALSE(fs::exists(scratch));
}

// The bytes a program receives, shown by od once it has read `count` of them.
std::unique_ptr<Terminal> byte_reader(int count, const std::string& setup = "") {
    // Raw mode passes each byte on at once and unchanged, and no echo disturbs the screen. It also
    // stops newline translation, hence the explicit \r. dd ends after exactly count bytes, which
    // lets od print. od uses three columns a byte, so up to 26 bytes fit on row 1 of an 80-column
    // screen; its default of 16 a line would split the 18 bytes of the click test.
    auto t =
        sh(setup + "stty raw -echo; printf 'READY\\r\\n'; dd bs=1 count=" + std::to_string(count) +
           " 2>/dev/null | od -An -tx1 -w64; sleep 5");
    // READY comes after setup and stty, so on return the modes are in force and input may be sent.
    EXPECT_TRUE(t->wait_for_text(0, 0, "READY"));
    return t;
}

TEST(Harness, EncodesKeys) {
    struct Case {
        const char* name;
        std::function<void(Terminal&)> press;
        std::string bytes;
    };
    const Case cases[] = {
        {"Tab", [](Terminal& t) { t.key(Key::Tab); }, "09"},
        {"Shift+Tab", [](Terminal& t) { t.key(Key::Tab, kShift); }, "1b5b5a"},
        {"Enter", [](Terminal& t) { t.key(Key::Enter); }, "0d"},
        {"Esc", [](Terminal& t) { t.key(Key::Esc); }, "1b"},
        {"Up", [](Terminal& t) { t.key(Key::Up); }, "1b5b41"},
        {"Left", [](Terminal& t) { t.key(Key::Left); }, "1b5b44"},
        {"PgUp", [](Terminal& t) { t.key(Key::PgUp); }, "1b5b357e"},
        {"PgDn", [](Terminal& t) { t.key(Key::PgDn); }, "1b5b367e"},
        {"Home", [](Terminal& t) { t.key(Key::Home); }, "1b5b48"},
        {"End", [](Terminal& t) { t.key(Key::End); }, "1b5b46"},
        {"Backspace", [](Terminal& t) { t.key(Key::Backspace); }, "7f"},
        {"Delete", [](Terminal& t) { t.key(Key::Delete); }, "1b5b337e"},
        {"text", [](Terminal& t) { t.type("a1é"); }, "6131c3a9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two hex digits make a byte: "1b5b5a" gives a count of 3. If the key sends fewer, dd
        // keeps waiting, the row stays empty and the wait below times out.
        auto t = byte_reader(static_cast<int>(c.bytes.size() / 2));
        c.press(*t);
        EXPECT_TRUE(t->wait_until([&] { return squeeze(t->row_text(1)) == c.bytes; }))
            << t->screen_text();
    }
}

TEST(Harness, EncodesMouseInTheModeTheProgramAsked) {
    // Click reporting only: moving the pointer sends nothing, press and release do.
    auto click = byte_reader(18, "printf '\\033[?1000h\\033[?1006h'; ");
    EXPECT_EQ(click->mouse_mode(), VTERM_PROP_MOUSE_CLICK);
    // A report sent for this move would take up the first of the 18 bytes and spoil the
    // comparison.
    click->mouse_move(7, 7);
    click->click(2, 5);
    EXPECT_TRUE(click->wait_until([&] {
        // ESC [ < 0 ; 6 ; 3 M, then the same ending in m: 1-based column and row
        return squeeze(click->row_text(1)) == "1b5b3c303b363b334d1b5b3c303b363b336d";
    })) << click->screen_text();

    // Motion reporting: a move with no button down comes as button 3 + 32.
    auto motion = byte_reader(11, "printf '\\033[?1003h\\033[?1006h'; ");
    EXPECT_EQ(motion->mouse_mode(), VTERM_PROP_MOUSE_MOVE);
    motion->mouse_move(4, 9);
    EXPECT_TRUE(motion->wait_until([&] {
        return squeeze(motion->row_text(1)) == "1b5b3c33353b31303b354d";  // ESC[<35;10;5M
    })) << motion->screen_text();
}

TEST(Harness, TellsWhetherTheTerminalWasGivenBack) {
    // The script ends without undoing its three modes, so each must be named among the problems;
    // the sleep keeps it alive for a while with them set.
    auto careless = sh("printf '\\033[?1049h\\033[?1003h\\033[?25lon alt'; sleep 0.2");
    ASSERT_TRUE(careless->wait_for_text(0, 0, "on alt"));
    EXPECT_TRUE(careless->altscreen());
    EXPECT_FALSE(careless->cursor_visible());
    ASSERT_TRUE(careless->wait_exit());
    std::string problems = careless->restore_problems();
    EXPECT_NE(problems.find("alternate screen"), std::string::npos) << problems;
    EXPECT_NE(problems.find("mouse"), std::string::npos) << problems;
    EXPECT_NE(problems.find("cursor"), std::string::npos) << problems;

    auto tidy =
        sh("printf '\\033[?1049h\\033[?1003h\\033[?25l'; printf '\\033[?1003l\\033[?25h'; "
           "printf '\\033[?1049l'");
    ASSERT_TRUE(tidy->wait_exit());
    EXPECT_TRUE(Restored(*tidy));
}

TEST(Harness, ComparesScreenRectangles) {
    // A 4x3 box at (1,2): border in blue on cyan (0x31), the middle cell blinking.
    auto t =
        sh("printf '\\r\\n  \\033[34;46m\\342\\224\\214\\342\\224\\200\\342\\224\\220"
           "\\r\\n  \\342\\224\\202\\033[5mX\\033[25m\\342\\224\\202"
           "\\r\\n  \\342\\224\\224\\342\\224\\200\\342\\224\\230\\033[0m'");
    ASSERT_TRUE(t->wait_exit());
    // The fourth column lies outside the box and expects untouched cells in the default 0x07. 'B'
    // is 0x31 with the blink bit, 0xB1. '?' has no entry in keys, yet the comparison must accept
    // it.
    ExpectedScreen want{.top = 1,
                        .left = 2,
                        .text = {"┌─┐ ", "│X│ ", "└─┘ "},
                        .attrs = {"bbbd", "bBbd", "bbb?"},
                        .keys = {{'b', 0x31}, {'B', 0xB1}, {'d', 0x07}}};
    EXPECT_TRUE(Shows(*t, want));

    ExpectedScreen wrong = want;
    wrong.text[1] = "│Y│ ";
    // Only the third letter makes a difference: the corner at (3,4) is 0x31, not 0x07. The fourth
    // changes from '?' to 'd', which that blank cell matches, so with the Y the count is two.
    wrong.attrs[2] = "bbdd";
    std::string diff = t->compare(wrong);
    EXPECT_NE(diff.find("2 cell(s) differ"), std::string::npos) << diff;
    EXPECT_NE(diff.find("(2,3) want U+0059 'Y' attr 0xB1, got U+0058 'X' attr 0xB1"),
              std::string::npos)
        << diff;
    EXPECT_NE(diff.find("(3,4) want U+2518 '┘' attr 0x07, got U+2518 '┘' attr 0x31"),
              std::string::npos)
        << diff;

    wrong = want;
    wrong.text[1] = "│.│ ";
    // With any_char set, the '.' in the text matches the X on the screen instead of being compared
    // literally.
    wrong.any_char = U'.';
    EXPECT_EQ(t->compare(wrong), "");
    // The comparison just passed, so the message can only come from this unknown key.
    wrong.attrs[0][0] = 'z';
    EXPECT_NE(t->compare(wrong).find("key 'z' is not in the key table"), std::string::npos);
}

}  // namespace
}  // namespace e2e
