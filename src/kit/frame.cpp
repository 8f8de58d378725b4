// Frames and scroll bars: drawn on the screen for windows and on the page for
// list boxes.
#include <algorithm>

#include "kit/internal.h"

void kit_frame_row(Cell* line, int r, int top, int left, int bottom, int right, int c0, int c1,
                   const VcBorder* b, uint8_t attr) {
    if (r < top || r > bottom) return;
    auto put = [&](int c, uint8_t ch) {
        if (c >= c0 && c <= c1) line[c] = Cell{ch, attr};
    };
    if (r == top || r == bottom) {
        for (int c = std::max(left + 1, c0); c <= std::min(right - 1, c1); ++c)
            line[c] = Cell{b->horiz, attr};
        put(left, r == top ? b->tl : b->bl);
        put(right, r == top ? b->tr : b->br);
    } else {
        put(left, b->vert);
        put(right, b->vert);
    }
}

ScrollBar kit_bar(int first, int last, int pos, int max_pos, int step) {
    int track = last - first - 1;
    int thumb = first + 1 + (track <= 1 || max_pos <= 0 ? 0 : pos * (track - 1) / max_pos);
    return ScrollBar{first, last, thumb, step};
}

int kit_bar_step(const ScrollBar& b, int at) {
    if (at == b.first) return -1;
    if (at == b.last) return 1;
    return at < b.thumb ? -b.step : at > b.thumb ? b.step : 0;
}

uint8_t kit_bar_glyph(const ScrollBar& b, int at, bool vertical) {
    if (at == b.first) return vertical ? kGlyphArrowUp : kGlyphArrowLeft;
    if (at == b.last) return vertical ? kGlyphArrowDown : kGlyphArrowRight;
    return at == b.thumb ? kGlyphFullBlock : kGlyphLightShade;
}

bool kit_scrollbar(const VcWindow* w, bool vertical, ScrollBar* bar) {
    if (!w->border->width || !(w->flags & (vertical ? VC_WF_VSCROLL : VC_WF_HSCROLL))) return false;
    int step = vertical ? w->interior_rows() : w->interior_cols();
    int pos = vertical ? w->view_row : w->view_col;
    int max_pos = (vertical ? w->page_rows : w->page_cols) - step;
    *bar = vertical ? kit_bar(w->top + 1, w->bottom - 1, pos, max_pos, step)
                    : kit_bar(w->left + 1, w->right - 1, pos, max_pos, step);
    return true;
}
