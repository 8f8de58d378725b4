// What terminals really send: Alt keys, reports and strings, function keys in
// their many forms, sequences split by a slow link, Ctrl+S. None of it may end
// the program or type into a field; only a lone ESC ends it.
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

#include "forms_e2e.h"
#include "screens/colour_roles.h"

namespace e2e::forms {
namespace {

// Bytes written one piece after another, `gap` apart.
struct Burst {
    const char* name;
    std::vector<std::string> pieces;
    milliseconds gap;
    // How long the user waits after it before the next key: longer than the ESC
    // delay where the burst ends in what only that delay decides.
    milliseconds pause = 0ms;
};

class TerminalInput : public FormSession {
   protected:
    // The pieces of a split sequence come 60 ms apart, but a loaded machine can
    // hold this side back well past the usual 100 ms ESC delay before it sends
    // the next: a long delay keeps the test from seeing a lone ESC.
    Options session_options() const override { return with_env("ESCDELAY", "1000"); }
    // From the start screen into the trip name field.
    void to_trip_name() {
        keys(Key::Tab, kTripName);
        ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kTripName]));
    }
    void send(const Burst& b) {
        for (std::size_t i = 0; i < b.pieces.size(); ++i) {
            if (i > 0) t().pump_for(b.gap);
            t().write_raw(b.pieces[i]);
        }
    }
    bool trip_name_shows(const std::string& text) {
        const FormObject& o = performance_objects()[kTripName];
        return t().wait_for_text(o.at.row, o.at.col, text, kStepTimeout);
    }
    void expect_ends_with_esc() {
        t().key(Key::Esc);
        auto st = t().wait_exit(kExitTimeout);
        ASSERT_TRUE(st) << "still running after ESC";
        EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
        EXPECT_TRUE(Restored(t()));
    }
};

// Each burst comes between "A" and "B" typed into the trip name: the field
// must end up "AB", with the program still running.
TEST_F(TerminalInput, NothingButCharactersTypesAndOnlyEscEnds) {
    const Burst bursts[] = {
        {"Alt+letters, digits, signs",
         {"\x1bx\x1bQ\x1b"
          "5\x1b-\x1b+\x1b."},
         0ms},
        {"Alt+Enter, Tab, Backspace, Space", {"\x1b\r\x1b\t\x1b\x7f\x1b "}, 0ms},
        {"Alt+ESC", {"\x1b\x1b"}, 0ms, 3000ms},
        {"colour report", {"\x1b]11;rgb:0000/0000/0000\x1b\\"}, 0ms},
        {"title report ended by BEL", {"\x1b]l title\x07"}, 0ms},
        {"DCS, APC and PM strings", {"\x1bP1$r0m\x1b\\\x1b_x\x1b\\\x1b^y\x1b\\"}, 0ms},
        {"cursor and device reports", {"\x1b[12;40R\x1b[?1;2c\x1b[>41;354;0c"}, 0ms},
        {"F1 to F12, xterm and VT220",
         {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~"
          "\x1b[24~\x1b[1;2P"},
         0ms},
        {"Linux console F1 to F5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, 0ms},
        {"Linux console F1 split", {"\x1b", "[", "[", "A"}, 60ms},
        {"Alt+x split", {"\x1b", "x"}, 60ms},
        {"report split", {"\x1b]11;rgb:00", "00/0000/0000\x07"}, 60ms},
        {"Ctrl+S", {"\x13"}, 0ms},
    };
    to_trip_name();
    for (const Burst& b : bursts) {
        SCOPED_TRACE(b.name);
        t().type("a");
        ASSERT_TRUE(trip_name_shows("A     ")) << t().screen_text();
        send(b);
        t().pump_for(b.pause);
        t().settle();  // the user's next key comes a moment later
        t().type("b");
        ASSERT_TRUE(trip_name_shows("AB    ")) << t().screen_text();
        // Backspace twice: ready for the next burst, and proof that keys still act.
        t().key(Key::Backspace);
        t().key(Key::Backspace);
        ASSERT_TRUE(trip_name_shows("      ")) << t().screen_text();
        ASSERT_FALSE(t().wait_exit(0ms)) << "the program ended";
    }
    expect_ends_with_esc();
}

// A cursor key whose bytes a slow link delivers apart is still the cursor key.
TEST_F(TerminalInput, SplitCursorKeysMoveTheHighlight) {
    const Burst bursts[] = {
        {"ESC, then [B", {"\x1b", "[B"}, 60ms},
        {"byte by byte", {"\x1b", "[", "B"}, 60ms},
        {"SS3 form", {"\x1b", "O", "B"}, 60ms},
        {"Alt+Down", {"\x1b", "\x1b[B"}, 60ms},
    };
    const FormObject& list = performance_objects()[kAircraft];
    for (std::size_t i = 0; i < std::size(bursts); ++i) {
        SCOPED_TRACE(bursts[i].name);
        send(bursts[i]);
        const int row = list.at.row + static_cast<int>(i) + 1;
        ASSERT_TRUE(t().wait_until(
            [&] { return run_in(t(), row, list.at.col, list.width, attr_of(ColourRole::Focus)); },
            kStepTimeout))
            << t().screen_text();
        ASSERT_FALSE(t().wait_exit(0ms)) << "the program ended";
    }
    expect_ends_with_esc();
}

// A longer ESCDELAY lets a slower link through; ESC alone still ends.
TEST(TerminalInputDelay, EscDelayFromTheEnvironment) {
    auto t = start_talvern(with_env("ESCDELAY", "1000"));
    ASSERT_EQ(t->error(), "");
    const FormObject& list = performance_objects()[kAircraft];
    ASSERT_TRUE(EventuallyFocused(*t, list, kStartTimeout));
    t->write_raw("\x1b");
    t->pump_for(400ms);
    t->write_raw("[B");
    ASSERT_TRUE(t->wait_until(
        [&] {
            return run_in(*t, list.at.row + 1, list.at.col, list.width, attr_of(ColourRole::Focus));
        },
        kStepTimeout))
        << t->screen_text();
    t->key(Key::Esc);
    auto st = t->wait_exit(kExitTimeout);
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
}

// Ctrl+S must not stop the output; the shell gets its flow control back.
TEST_F(TerminalInput, CtrlSDoesNotFreezeTheScreen) {
    EXPECT_EQ(t().input_modes() & IXON, 0u);
    t().type("\x13");
    t().key(Key::Tab);
    ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kRpm])) << "output frozen";
    t().key(Key::Esc);
    ASSERT_TRUE(t().wait_exit(kExitTimeout));
    EXPECT_NE(t().input_modes() & IXON, 0u) << "flow control not given back";
}

}  // namespace
}  // namespace e2e::forms
