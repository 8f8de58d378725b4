#pragma once
// Screen tests run the real kit on the headless backend and read the
// composed cell buffer, a cell at a time or a rectangle against rows of text
// and attribute keys.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/term/headless.h"
#include "support/expected_screen.h"

// CP437 bytes of `len` cells of `row` from `col`: of a screen buffer, or of
// a window's page.
inline std::string row_text(const ScreenBuffer& s, int row, int col = 0, int len = kScreenCols) {
    std::string out;
    for (int c = col; c < col + len; ++c) out += static_cast<char>(s.at(row, c).ch);
    return out;
}
inline std::string page_text(const VcWindow* w, int row, int col, int len) {
    std::string out;
    for (int c = col; c < col + len; ++c)
        out += static_cast<char>(w->page[static_cast<std::size_t>(row * w->page_cols + c)].ch);
    return out;
}

class KitTest : public ::testing::Test {
   protected:
    void SetUp() override {
        vcSetBackend(&backend);
        vcStart(0);
    }
    void TearDown() override {
        vcEnd();
        vcSetBackend(nullptr);
    }

    // The screen as the display would show it now.
    const ScreenBuffer& screen() {
        vcUpdateVIO();
        return vcScreen();
    }
    // CP437 bytes of row `row`, columns c0..c1 inclusive.
    std::string text(int row, int c0 = 0, int c1 = kScreenCols - 1) {
        std::string s;
        for (int c = c0; c <= c1; ++c) s += static_cast<char>(screen().at(row, c).ch);
        return s;
    }
    uint8_t attr(int row, int col) { return screen().at(row, col).attr; }
    // The screen against `want`, whose text gives CP437 glyphs as their
    // Unicode characters ("┌─┐", "░", "▲").
    testing::AssertionResult Shows(const ExpectedScreen& want) {
        const ScreenBuffer& s = screen();
        auto on = [](int r, int c) {
            return r >= 0 && c >= 0 && r < kScreenRows && c < kScreenCols;
        };
        const std::string diff = compare_cells(
            want, [&](int r, int c) { return on(r, c) ? cp437_to_unicode(s.at(r, c).ch) : U'\0'; },
            [&](int r, int c) { return on(r, c) ? s.at(r, c).attr : -1; });
        if (diff.empty()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << diff;
    }
    uint8_t ch(int row, int col) { return screen().at(row, col).ch; }

    HeadlessBackend backend;
};
