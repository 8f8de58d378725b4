#pragma once
// Screen tests run the real kit on the headless backend and read the
// composed cell buffer, a cell at a time or a rectangle against rows of text
// and attribute keys, with the accessors the end-to-end terminal offers too.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/term/headless.h"
#include "screens/theme.h"
#include "support/screen_expect.h"
#include "support/screen_reader.h"

// A composed screen, the kit's or one a backend kept, read as tests read
// every screen (see screen_reader.h). It refers to the buffer: keep that alive.
class ScreenView : public ScreenReader<ScreenView> {
   public:
    explicit ScreenView(const ScreenBuffer& s) : s_(&s) {}
    int rows() const { return kScreenRows; }
    int cols() const { return kScreenCols; }
    char32_t cell_char(int row, int col) const {
        return on_screen(row, col) ? cp437_to_unicode(s_->at(row, col).ch) : 0;
    }
    int attr(int row, int col) const {
        return on_screen(row, col) ? s_->at(row, col).attr : kNotPcColour;
    }

   private:
    const ScreenBuffer* s_;
};

// A window's whole page, read the same way: what the window would show of it
// at every view offset.
class PageView : public ScreenReader<PageView> {
   public:
    explicit PageView(const VcWindow* w) : w_(w) {}
    int rows() const { return w_->page_rows; }
    int cols() const { return w_->page_cols; }
    char32_t cell_char(int row, int col) const {
        return on_screen(row, col) ? cp437_to_unicode(at(row, col).ch) : 0;
    }
    int attr(int row, int col) const {
        return on_screen(row, col) ? at(row, col).attr : kNotPcColour;
    }

   private:
    const Cell& at(int row, int col) const {
        return w_->page[static_cast<std::size_t>(row * w_->page_cols + col)];
    }
    const VcWindow* w_;
};

// The kit on the headless backend, with the program's theme.
class KitTest : public ::testing::Test {
   protected:
    void SetUp() override {
        vcSetBackend(&backend);
        vcSetTheme(&planner_theme());
        vcStart(0);
    }
    void TearDown() override {
        vcEnd();
        vcSetBackend(nullptr);
        vcSetTheme(nullptr);
    }

    // The screen as the display would show it now.
    const ScreenBuffer& screen() {
        vcUpdateVIO();
        return vcScreen();
    }
    ScreenView shown() { return ScreenView(screen()); }
    // The accessors of screen_reader.h, on the screen as it is now.
    char32_t cell_char(int row, int col) { return shown().cell_char(row, col); }
    int attr(int row, int col) { return shown().attr(row, col); }
    std::string text(int row, int col, int len) { return shown().text(row, col, len); }
    std::string row_text(int row) { return shown().row_text(row); }
    testing::AssertionResult Shows(const ExpectedScreen& want) { return ::Shows(shown(), want); }

    HeadlessBackend backend;
};
