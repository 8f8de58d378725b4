// The kit's screen and a window's page read as an end-to-end test reads the
// terminal: the same accessors with the same meaning, so an expectation
// moves between the layers unchanged.
#include <string>

#include "screens/colour_roles.h"
#include "support/kit_fixture.h"

namespace {

using ScreenReaderTest = KitTest;

TEST_F(ScreenReaderTest, GlyphsAndBytesAsATerminalShowsThem) {
    VcWindow* w = vcWinOpenX(3, 10, 6, 20, vcBorderFromID(1), nullptr, 0, vcColorFromID(1));
    vcAtSayX(w, 0, 0, "\x10\xF8 A", attr_of(ColourRole::Focus));
    vcAtSayX(w, 1, 0, "\x80\xC4", 0x8C);  // blinking, above every PC colour

    // Code page 437 bytes read as the glyphs a UTF-8 terminal shows; the
    // attribute is the whole byte, blink bit included.
    EXPECT_EQ(text(3, 10, 3), "┌──");
    EXPECT_EQ(text(4, 11, 4), "►° A");
    EXPECT_EQ(cell_char(4, 11), U'►');
    EXPECT_EQ(attr(4, 11), attr_of(ColourRole::Focus));
    EXPECT_EQ(text(5, 11, 2), "Ç─");
    EXPECT_EQ(attr(5, 11), 0x8C);
    // A length, not an end column, and cut at the right edge.
    EXPECT_EQ(text(4, 11, 1), "►");
    EXPECT_EQ(to_u32(text(0, 78, 5)).size(), 2u);
    EXPECT_EQ(to_u32(row_text(4)).size(), 80u);  // a whole row, in characters
    // Off the screen: no character, no attribute byte.
    for (const auto& [row, col] : {std::pair{-1, 0}, {25, 0}, {0, -1}, {0, 80}}) {
        EXPECT_EQ(cell_char(row, col), 0u) << row << "," << col;
        EXPECT_EQ(attr(row, col), kNotPcColour) << row << "," << col;
    }
    EXPECT_TRUE(Shows({.top = 3,
                       .left = 10,
                       .text = {"┌─", "│►° A"},
                       .attrs = {"??", "?ffff"},
                       .keys = {{'f', attr_of(ColourRole::Focus)}}}));
}

TEST_F(ScreenReaderTest, APageReadsWholeWhateverTheViewShows) {
    VcWindow* w = vcCreateWin(nullptr, 1, 0, 5, 20, vcBorderFromID(1), nullptr, 0, 10, 40,
                              vcColorFromID(1), 0, nullptr);
    vcAtSayX(w, 8, 30, "\xDA\xC4\xBF", 0x1B);  // below and beside the view
    const PageView page(w);
    EXPECT_EQ(page.rows(), 10);
    EXPECT_EQ(page.cols(), 40);
    EXPECT_EQ(page.text(8, 30, 3), "┌─┐");
    EXPECT_EQ(page.attr(8, 31), 0x1B);
    EXPECT_EQ(to_u32(page.text(8, 38, 5)).size(), 2u);  // cut at the page's edge
    EXPECT_EQ(page.cell_char(10, 0), 0u);
    EXPECT_EQ(page.attr(0, 40), kNotPcColour);
    EXPECT_EQ(page.compare(grid(8, 30, {{'q', 0x1B}}, {"┌─┐", "qqq"})), "");
}

}  // namespace
