#pragma once
// The PC text screen: 80 x 25 cells, each a code page 437 character and an
// attribute byte (background * 16 + foreground, + 128 for blinking).
#include <array>
#include <cstdint>

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

// The PC's own attribute for text, light grey on black: an empty cell, and
// the screen before any window is drawn on it.
constexpr uint8_t kAttrNormal = 0x07;
// Dark grey on black: a shadow keeps the characters under it in this.
constexpr uint8_t kAttrShadow = 0x08;

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = kAttrNormal;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenBuffer {
    std::array<Cell, kScreenRows * kScreenCols> cells{};
    int cursor_row = 0;
    int cursor_col = 0;
    bool cursor_visible = false;

    Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row * kScreenCols + col)]; }
    const Cell& at(int row, int col) const {
        return cells[static_cast<std::size_t>(row * kScreenCols + col)];
    }
};

// CP437 character byte to Unicode code point, and to a plain ASCII stand-in
// for terminals without a UTF-8 locale.
// Inline: the terminal backend converts every cell it sends.
extern const char32_t kCp437Unicode[256];
extern const char kCp437Ascii[257];
inline char32_t cp437_to_unicode(uint8_t ch) {
    return ch == 0 ? U' ' : kCp437Unicode[ch];
}
inline char cp437_to_ascii(uint8_t ch) {
    return kCp437Ascii[ch];
}

// The code of a character typed at a terminal in the PC's upper half (128 to
// 255: letters with accents, box lines, Greek), or -1 where it has none.
int unicode_to_cp437_upper(char32_t u);
