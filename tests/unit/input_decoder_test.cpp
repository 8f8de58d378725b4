#include "kit/term/input_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace {

std::vector<InputEvent> decode(const std::string& bytes, bool settle = true) {
    InputDecoder d;
    std::vector<InputEvent> out;
    d.feed(bytes.data(), bytes.size(), 0, out);
    if (settle) d.flush(1000, out);
    return out;
}

struct KeyCase {
    const char* bytes;
    std::vector<int> keys;
};

TEST(InputDecoder, Keys) {
    const KeyCase cases[] = {
        {"a", {'a'}},
        {"Az ~", {'A', 'z', ' ', '~'}},
        {"\t", {VK_TAB}},
        {"\x1b[Z", {VK_SHIFT_TAB}},
        {"\r", {VK_ENTER}},
        {"\n", {VK_ENTER}},
        {"\x7f", {VK_BACKSPACE}},  // DEL erases; it is never a character
        {"\x08", {VK_BACKSPACE}},
        {"\x1b[3~", {VK_DELETE}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {VK_UP, VK_DOWN, VK_RIGHT, VK_LEFT}},
        {"\x1bOA\x1bOD\x1bOM", {VK_UP, VK_LEFT, VK_ENTER}},
        {"\x1b[5~\x1b[6~", {VK_PGUP, VK_PGDN}},
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         {VK_HOME, VK_END, VK_HOME, VK_END, VK_HOME, VK_END}},
        {"\x1b[1;5A", {VK_UP}},  // modifiers are ignored
        {"\x1b", {VK_ESC}},
        // ESC and a character is that character's Alt key, never ESC.
        {"\x1bx", {0x2D00}},
        {"\x1bX", {0x2D00}},
        {"\x1b"
         "1\x1b"
         "0\x1b!",
         {0x7800, 0x8100, 0x7800}},
        {"\x1b[", {0x1A00}},  // nothing followed: Alt keys too
        {"\x1bO", {0x1800}},
        {"\x1b]", {0x1B00}},
        {"\x1b\t\x1b\r\x1b\x7f\x1b ", {0xA500, 0x1C00, 0x0E00, 0x3900}},
        {"\x1b\x1b", {0x0100}},
        {"\x1b\x1b[A", {VK_UP}},  // an Alt cursor key is the cursor key
        {"\x1b\xc3\xa9x", {'x'}},
        // Terminal reports and strings are swallowed whole.
        {"\x1b]11;rgb:0000/0000/0000\x07q", {'q'}},
        {"\x1b]0;title\x1b\\q", {'q'}},
        {"\x1bP1$r0m\x1b\\q\x1b_app\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\r", {'q', 'r'}},
        {"\x1b]0;cancelled\x18q", {'q'}},
        {"\x1b]0;cut short\x1b[Bq", {VK_DOWN, 'q'}},
        {"\x1b[12;40R\x1b[1;80R\x1b[?1;2c\x1b[>0;95;0c\x1b[I\x1b[O", {}},
        // Function keys in their xterm, VT220 and Linux console forms.
        {"\x1bOP\x1bOS\x1b[15~\x1b[24~\x1b[1;2P", {VK_F1, VK_F4, VK_F5, VK_F12, VK_F1}},
        {"\x1b[[A\x1b[[E", {VK_F1, VK_F5}},
        // UTF-8 characters are the PC's where it has them (é, Ü, a box line),
        // else nothing (a CJK letter, the euro), as is a broken one.
        {"\xc3\xa9x\xc3\x9c\xe2\x94\x80", {0x82, 'x', 0x9A, 0xC4}},
        {"\xe6\x97\xa5\xe2\x82\xac\xf0\x9f\x98\x80x", {'x'}},
        {"\xc3x\xe2\x94y\x80z", {'x', 'y', 'z'}},
        {"\x01\x1b[2~\x1b[15~", {VK_F5}},
        {"\x1b[99999999999999~q", {'q'}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (const auto& e : decode(c.bytes)) {
            EXPECT_EQ(e.kind, InputEvent::key) << c.bytes;
            got.push_back(e.code);
        }
        EXPECT_EQ(got, c.keys) << "bytes: " << c.bytes;
    }
}

TEST(InputDecoder, LoneEscapeWaitsForItsDelay) {
    InputDecoder d(25, 500);
    std::vector<InputEvent> out;
    d.feed("\x1b", 1, 100, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(d.pending_ms(110), 15);
    d.flush(110, out);
    EXPECT_TRUE(out.empty());
    // The rest of a cursor key arrives in time: no ESC.
    d.feed("[B", 2, 120, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, VK_DOWN);
    EXPECT_EQ(d.pending_ms(120), -1);
    d.feed("\x1b", 1, 200, out);
    d.flush(225, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].code, VK_ESC);
}

TEST(InputDecoder, SequenceUnderWayWaitsLongerThanALoneEscape) {
    InputDecoder d(25, 500);
    std::vector<InputEvent> out;
    d.feed("\x1b[<0;6", 6, 0, out);
    EXPECT_EQ(d.pending_ms(100), 400);
    d.flush(100, out);
    EXPECT_TRUE(out.empty());  // no ESC key from half a mouse report
    d.feed(";1M", 3, 300, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, VC_MOUSE_PRESS);
    // Never finished: dropped, and nothing else comes of it.
    d.feed("\x1b[1", 4, 1000, out);
    d.flush(1600, out);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(d.pending_ms(1600), -1);
}

// Bytes fed at given times, then settled long after the last one.
struct Timed {
    int64_t at_ms;
    const char* bytes;
};

std::vector<int> keys_of(InputDecoder& d, std::initializer_list<Timed> feeds) {
    std::vector<InputEvent> out;
    int64_t last = 0;
    for (const Timed& f : feeds) {
        d.flush(f.at_ms, out);  // what a waiting backend would have decided meanwhile
        d.feed(f.bytes, std::strlen(f.bytes), f.at_ms, out);
        last = f.at_ms;
    }
    d.flush(last + 10000, out);
    std::vector<int> codes;
    for (const auto& e : out) codes.push_back(e.code);
    return codes;
}

struct SplitCase {
    const char* what;
    std::initializer_list<Timed> feeds;
    std::vector<int> keys;
};

TEST(InputDecoder, SplitSequencesOverASlowLink) {
    const SplitCase cases[] = {
        {"cursor key 60 ms apart", {{0, "\x1b"}, {60, "[B"}}, {VK_DOWN}},
        {"cursor key byte by byte", {{0, "\x1b"}, {60, "["}, {400, "B"}}, {VK_DOWN}},
        {"Linux F1 byte by byte", {{0, "\x1b"}, {60, "["}, {120, "["}, {180, "A"}}, {VK_F1}},
        {"Alt key 60 ms apart", {{0, "\x1b"}, {60, "x"}}, {0x2D00}},
        {"ESC, then a key much later", {{0, "\x1b"}, {kDefaultEscDelayMs, "x"}}, {VK_ESC, 'x'}},
        {"report split mid-string",
         {{0, "\x1b]11;rgb:00"}, {300, "00/0000/0000\x1b"}, {350, "\\q"}},
         {'q'}},
        {"string never ended, keys after the pause", {{0, "\x1bP1$r"}, {5000, "q"}}, {'q'}},
        // No terminal puts Alt before a mouse report: ESC pressed as the mouse moves is ESC.
        {"ESC, the mouse moving", {{0, "\x1b"}, {30, "\x1b[<35;10;10M"}}, {VK_ESC, VC_MOUSE_MOVE}},
        {"ESC, an old-style click", {{0, "\x1b\x1b[M !!"}}, {VK_ESC, VC_MOUSE_PRESS}},
        {"ESC, a report split", {{0, "\x1b\x1b["}, {30, "<0;1;1M"}}, {VK_ESC, VC_MOUSE_PRESS}},
    };
    for (const auto& c : cases) {
        InputDecoder d;
        EXPECT_EQ(keys_of(d, c.feeds), c.keys) << c.what;
        EXPECT_EQ(d.pending_ms(1000000), -1) << c.what;
    }
}

TEST(InputDecoder, LongStringsAreSwallowedWithoutLimit) {
    std::string osc = "\x1b]52;c;" + std::string(10000, 'A') + "\x07z";
    std::vector<int> got;
    for (const auto& e : decode(osc)) got.push_back(e.code);
    EXPECT_EQ(got, std::vector<int>{'z'});
}

struct MouseCase {
    const char* bytes;
    int msg, row, col;
};

TEST(InputDecoder, Mouse) {
    const MouseCase cases[] = {
        {"\x1b[<0;6;1M", VC_MOUSE_PRESS, 0, 5},     {"\x1b[<0;6;1m", VC_MOUSE_RELEASE, 0, 5},
        {"\x1b[<2;80;25M", VC_MOUSE_PRESS, 24, 79}, {"\x1b[<32;7;3M", VC_MOUSE_MOVE, 2, 6},
        {"\x1b[<35;7;3M", VC_MOUSE_MOVE, 2, 6},     {"\x1b[M !!", VC_MOUSE_PRESS, 0, 0},
        {"\x1b[M#!!", VC_MOUSE_RELEASE, 0, 0},
    };
    for (const auto& c : cases) {
        auto out = decode(c.bytes);
        ASSERT_EQ(out.size(), 1u) << c.bytes;
        EXPECT_EQ(out[0].kind, InputEvent::mouse);
        EXPECT_EQ(out[0].code, c.msg) << c.bytes;
        EXPECT_EQ(out[0].row, c.row) << c.bytes;
        EXPECT_EQ(out[0].col, c.col) << c.bytes;
    }
    // A press and its release in one read stay two events; the wheel is ignored.
    auto both = decode("\x1b[<0;6;1M\x1b[<0;6;1m\x1b[<64;6;1M");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].code, VC_MOUSE_PRESS);
    EXPECT_EQ(both[1].code, VC_MOUSE_RELEASE);
}

TEST(InputDecoder, SurvivesSplitsAndNoise) {
    // Any byte string decodes without fault, however it is split.
    const std::string s = "\x1b[<0;6;1M\x1b[3~ab\x1bO\x1b[<1;2\xff\x1b[M\x80\x1b[<9;9;9m";
    for (std::size_t cut = 0; cut <= s.size(); ++cut) {
        InputDecoder d;
        std::vector<InputEvent> out;
        d.feed(s.data(), cut, 0, out);
        d.feed(s.data() + cut, s.size() - cut, 1, out);
        d.flush(1000, out);
        EXPECT_FALSE(out.empty());
        EXPECT_EQ(d.pending_ms(1000), -1);
    }
}

}  // namespace
