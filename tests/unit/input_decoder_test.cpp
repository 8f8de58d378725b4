#include "kit/term/input_decoder.h"

#include <gtest/gtest.h>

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
        {"\x1bx", {VK_ESC, 'x'}},
        {"\x1b\x1b", {VK_ESC, VK_ESC}},
        {"\xc3\xa9x", {'x'}},  // a UTF-8 letter no field holds
        {"\x01\x1b[2~\x1b[15~", {}},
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

struct MouseCase {
    const char* bytes;
    int msg, row, col;
};

TEST(InputDecoder, Mouse) {
    const MouseCase cases[] = {
        {"\x1b[<0;6;1M", VC_MOUSE_PRESS, 0, 5},
        {"\x1b[<0;6;1m", VC_MOUSE_RELEASE, 0, 5},
        {"\x1b[<2;80;25M", VC_MOUSE_PRESS, 24, 79},
        {"\x1b[<32;7;3M", VC_MOUSE_MOVE, 2, 6},
        {"\x1b[<35;7;3M", VC_MOUSE_MOVE, 2, 6},
        {"\x1b[M !!", VC_MOUSE_PRESS, 0, 0},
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
