// The one rule for outside text on the terminal, and the one line a refusal
// is printed as.
#include "format/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "route/refusal.h"

namespace {

TEST(TerminalSafe, ControlsAndBidiGoTextStays) {
    struct Case {
        const char* what;
        std::string in, out;
    } const cases[] = {
        {"plain ASCII", "KJOT TO DPA ~", "KJOT TO DPA ~"},
        {"UTF-8 letters and signs", "Z\xC3\xBCrich 47\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x9B\xA9",
         "Z\xC3\xBCrich 47\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x9B\xA9"},
        {"an escape sequence", "\x1B[31mR", "?[31mR"},
        {"a title, ended by BEL", "ok\x1B]0;TITLE\x07.gpx", "ok?]0;TITLE?.gpx"},
        {"tab, newline, NUL, DEL", std::string("a\tb\nc\0d\x7F", 8), "a?b?c?d?"},
        {"C1 controls as UTF-8 (CSI, NEL)",
         "\xC2\x9B"
         "2J\xC2\x85",
         "?2J?"},
        {"C1 controls as raw bytes",
         "\x9B"
         "2J",
         "?2J"},
        {"bidi overrides and isolates",
         "a\xE2\x80\xAE"
         "b\xE2\x81\xA6"
         "c\xE2\x81\xA9",
         "a?b?c?"},
        {"marks next to them stay", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
         "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
        {"a stray continuation byte", "a\x80z", "a?z"},
        {"a sequence cut short, each byte", "a\xE2\x82z", "a??z"},
        {"cut at the end", "a\xF0\x9F\x9B", "a???"},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", "?????"},
        {"a surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(format::terminal_safe(c.in), c.out) << c.what;
}

TEST(RefusalLine, NamesWhatItHasAndNothingRaw) {
    struct Case {
        route::Refusal r;
        const char* line;
    } const cases[] = {
        {{"not a route file", "r.gpx", 0, 0}, "corvalo-import: r.gpx: not a route file"},
        {{"bad", "r.gpx", 4, 0}, "corvalo-import: r.gpx:4: bad"},
        {{"bad", "fd.txt", 7, 12}, "corvalo-import: fd.txt:7:12: bad"},
        {{"bad", "fd.txt", 0, 12}, "corvalo-import: fd.txt: bad"},  // a column needs its line
        {{"no TRIPNAME given", "", 0, 0}, "corvalo-import: no TRIPNAME given"},
        {{"'\x1B[31mR' is not a trip name", "", 0, 0},
         "corvalo-import: '?[31mR' is not a trip name"},
        {{"No such file", "ok\x1B]0;T\x07.gpx", 0, 0},
         "corvalo-import: ok?]0;T?.gpx: No such file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(route::refusal_line("corvalo-import", c.r), c.line) << c.line;
}

}  // namespace
