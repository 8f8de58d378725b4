#pragma once
// How every test reads a screen, whatever shows it: the kit's composed cell
// buffer and a window's page in the screen tests, the terminal of an
// end-to-end test. They all offer the same accessors with the same meaning,
// so that an expectation reads alike in both layers and moves between them:
//
//   cell_char(row, col)  the character the cell shows, as a terminal shows it:
//                        Unicode, a CP437 byte as its glyph (0xC4 is U+2500 ─,
//                        0 a blank); 0 for a cell off the screen
//   attr(row, col)       the PC attribute byte (background x 16 + foreground,
//                        +128 blinking); kNotPcColour for a cell off the
//                        screen or a colour no attribute byte holds
//   text(row, col, len)  `len` cells of `row` from `col`, UTF-8, cut at the
//                        right edge
//   row_text(row)        the whole row
//   screen_text()        every row, numbered: for failure messages
//   compare(want)        empty when the cells show `want`, else a report
//
// Rows and columns count from 0. No GoogleTest here: the benchmarks read
// screens too.
#include <cstdio>
#include <string>

#include "support/expected_screen.h"

// Never equal to a real attribute byte.
inline constexpr int kNotPcColour = 0x100;

// The accessors over a screen type that has rows(), cols(), cell_char and attr.
template <class Screen>
class ScreenReader {
   public:
    std::string text(int row, int col, int len) const {
        std::u32string out;
        for (int c = col; c < col + len && c < self().cols(); ++c) out += self().cell_char(row, c);
        return to_utf8(out);
    }
    std::string row_text(int row) const { return text(row, 0, self().cols()); }
    std::string screen_text() const {
        std::string out;
        char num[16];
        for (int r = 0; r < self().rows(); ++r) {
            std::snprintf(num, sizeof num, "%2d|", r);
            out += num + row_text(r) + "|\n";
        }
        return out;
    }
    std::string compare(const ExpectedScreen& want) const {
        return compare_cells(
            want, [this](int r, int c) { return self().cell_char(r, c); },
            [this](int r, int c) { return self().attr(r, c); });
    }

   protected:
    bool on_screen(int row, int col) const {
        return row >= 0 && col >= 0 && row < self().rows() && col < self().cols();
    }

   private:
    const Screen& self() const { return static_cast<const Screen&>(*this); }
};
