#pragma once
// The kit's own state, shared by its source files only.
#include <array>
#include <memory>
#include <vector>

#include "kit/kit.h"
#include "kit/term/backend.h"

struct KitState {
    Backend* backend = nullptr;
    bool started = false;
    std::vector<std::unique_ptr<VcWindow>> windows;  // bottom to top; [0] is the root
    VcWindow* current = nullptr;                     // the window holding the focus
    VcWindow* capture = nullptr;                     // filter that sees every mouse event
    VcWindow* help = nullptr;                        // the status line that carries help texts
    std::vector<VcMsg> posted;                       // oldest first
    VcIdleFn idle = nullptr;
    ScreenBuffer screen;
    // The screen cells whose composition is out of date: per row, columns
    // damage_lo..damage_hi (none where lo > hi). Everything, at the start.
    std::array<int8_t, kScreenRows> damage_lo{};
    std::array<int8_t, kScreenRows> damage_hi = filled(kScreenCols - 1);
    // The rows that may hold damage (none where top > bottom), so that composing a clock tick
    // looks at one row, not all of them.
    int damage_top = 0, damage_bottom = kScreenRows - 1;
    bool dirty = true;         // some damage, or the cursor may have moved
    bool after_input = false;  // the last wait for input gave an event
    int suspended = 0;
    int cursor_hidden = 0;
    // Double-click detection.
    int64_t last_press_ms = -1000000;
    int last_press_row = -1, last_press_col = -1;
    bool button_down = false;
    VcObject* armed = nullptr;  // the object the mouse button went down on
    // The clock.
    VcWindow* clock_win = nullptr;
    int clock_row = 0, clock_col = 0;
    uint8_t clock_attr = kAttrNormal;
    int64_t clock_shown = -1;  // the second on show, in seconds since the epoch
    char clock_text[9] = {};   // what it shows, "HH:MM:SS"

   private:
    static constexpr std::array<int8_t, kScreenRows> filled(int v) {
        std::array<int8_t, kScreenRows> a{};
        for (auto& x : a) x = static_cast<int8_t>(v);
        return a;
    }
};

// The second of the backend's clock that `ms` falls in.
inline int64_t kit_second(int64_t ms) {
    return ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
}

// The one state of the kit: a plain object, reset whole by vcStart and vcEnd.
extern KitState kit_state;
inline KitState& kit() {
    return kit_state;
}

// The theme's scheme or border for what was given none (vcColorFromID and
// vcBorderFromID of the number it names there).
const VcScheme* kit_scheme(int VcTheme::*which);
const VcBorder* kit_border(int VcTheme::*which);

// Damage: the screen rectangle (inclusive, clipped to the screen) needs composing again.
void kit_damage(int top, int left, int bottom, int right);
// The whole screen needs composing again.
void kit_mark_dirty();
// What `win` covers on the screen, its shadow included.
void kit_damage_window(const VcWindow* win);
// Page cells row `prow`, columns pc0..pc1 of `win` changed.
void kit_damage_page(const VcWindow* win, int prow, int pc0, int pc1);
// Composes every damaged cell, bottom window to top, and places the cursor.
void kit_compose();
// The topmost visible window covering screen cell (row, col).
VcWindow* kit_window_at(int row, int col);

// The frame of the rectangle top..bottom x left..right in style `b`, as far
// as it falls on row `r` between columns c0 and c1: `line` is that row's
// cells, indexed by column. Windows draw their frame on the screen with it
// and list boxes theirs on the page.
void kit_frame_row(Cell* line, int r, int top, int left, int bottom, int right, int c0, int c1,
                   const VcBorder* b, uint8_t attr);

// One scroll bar: its arrows at `first` and `last` (positions along the bar),
// the track between them and the thumb in it.
struct ScrollBar {
    int first, last, thumb;
    int step;  // how far a press on the track moves: one view
};
// The bar over a range of positions 0..max_pos, now at `pos`.
ScrollBar kit_bar(int first, int last, int pos, int max_pos, int step);
// How far a press at `at` on the bar moves: one at an arrow, one step on the
// track towards the press, nothing on the thumb.
int kit_bar_step(const ScrollBar& bar, int at);
// The glyph at `at` along the bar.
uint8_t kit_bar_glyph(const ScrollBar& bar, int at, bool vertical);
// The vertical (or horizontal) bar of `w`, in screen positions; false when it has none.
bool kit_scrollbar(const VcWindow* w, bool vertical, ScrollBar* bar);
