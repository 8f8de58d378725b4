#pragma once
// The kit's own state, shared by its source files only.
#include <deque>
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
    std::deque<VcMsg> posted;
    VcIdleFn idle = nullptr;
    ScreenBuffer screen;
    bool dirty = true;
    int suspended = 0;
    int cursor_hidden = 0;
    int mouse_hidden = 0;
    // Double-click detection.
    int64_t last_press_ms = -1000000;
    int last_press_row = -1, last_press_col = -1;
    bool button_down = false;
    VcObject* armed = nullptr;  // the object the mouse button went down on
    // The clock.
    VcWindow* clock_win = nullptr;
    int clock_row = 0, clock_col = 0;
    uint8_t clock_attr = 0x07;
    long long clock_shown = -1;
};

KitState& kit();
void kit_compose();
void kit_mark_dirty();
// The topmost visible window covering screen cell (row, col).
VcWindow* kit_window_at(int row, int col);

// One scroll bar of a window: its arrows at `first` and `last` (screen
// positions along the bar), the track between them and the thumb in it.
struct ScrollBar {
    int first, last, thumb;
    int step;  // how far a click on the track moves the view: one interior size
};
// The vertical (or horizontal) bar of `w`; false when it has none.
bool kit_scrollbar(const VcWindow* w, bool vertical, ScrollBar* bar);
