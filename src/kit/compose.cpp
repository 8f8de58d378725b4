// Composition: the damaged cells of the screen, and all visible windows
// composed into them bottom to top (frame, title, page, scroll bars, shadow),
// then the screen buffer onto the display.
#include <algorithm>

#include "kit/internal.h"

namespace {

constexpr Cell kBlank{' ', kAttrNormal};

// The cells of `w` on screen row `r` between columns c0 and c1 (within the window).
void draw_window_span(const VcWindow* w, int r, int c0, int c1, Cell* line) {
    const VcScheme* s = w->scheme;
    const int bw = w->border->width;
    if (bw) {
        kit_frame_row(line, r, w->top, w->left, w->bottom, w->right, c0, c1, w->border, s->border);
        if (r == w->top && !w->title.empty()) {
            int width = w->right - w->left + 1;
            int len = std::min(static_cast<int>(w->title.size()), width - 2);
            int col = w->left + (width - len) / 2;
            for (int i = std::max(0, c0 - col); i < len && col + i <= c1; ++i)
                line[col + i] =
                    Cell{static_cast<uint8_t>(w->title[static_cast<std::size_t>(i)]), s->title};
        }
        ScrollBar b;
        if (r > w->top && r < w->bottom && w->right >= c0 && w->right <= c1 &&
            kit_scrollbar(w, true, &b))
            line[w->right] = Cell{kit_bar_glyph(b, r, true), s->border};
        if (r == w->bottom && kit_scrollbar(w, false, &b))
            for (int c = std::max(c0, b.first); c <= std::min(c1, b.last); ++c)
                line[c] = Cell{kit_bar_glyph(b, c, false), s->border};
    }
    const int itop = w->interior_top(), ileft = w->interior_left();
    if (r < itop || r >= itop + w->interior_rows()) return;
    const int a = std::max(c0, ileft), z = std::min(c1, ileft + w->interior_cols() - 1);
    const int pr = r - itop + w->view_row;
    const Cell blank{' ', s->text};
    if (pr < 0 || pr >= w->page_rows) {
        for (int c = a; c <= z; ++c) line[c] = blank;
        return;
    }
    const Cell* page = &w->page[static_cast<std::size_t>(pr * w->page_cols)];
    const int shift = w->view_col - ileft;  // page column of screen column 0
    const int on_page = std::min(z, w->page_cols - 1 - shift);
    int c = a;
    for (; c <= on_page; ++c) line[c] = page[c + shift];
    for (; c <= z; ++c) line[c] = blank;
}

// The shadow of `w` on screen row `r` between columns c0 and c1: one row
// below from two columns in, two columns to the right from one row down. It
// keeps the characters underneath and greys them.
void shade_span(const VcWindow* w, int r, int c0, int c1, Cell* line) {
    int a = 0, z = -1;
    if (r == w->bottom + 1) {
        a = w->left + 2;
        z = w->right + 2;
    } else if (r > w->top && r <= w->bottom) {
        a = w->right + 1;
        z = w->right + 2;
    }
    for (int c = std::max(a, c0); c <= std::min(z, c1); ++c) line[c].attr = kAttrShadow;
}

void compose_span(int r, int c0, int c1) {
    KitState& k = kit();
    Cell* line = &k.screen.at(r, 0);
    const auto& ws = k.windows;
    // Windows under the topmost one that covers the whole span cannot show
    // there: composing starts at that one.
    std::size_t first = 0;
    for (std::size_t i = ws.size(); i-- > 0;) {
        const VcWindow* w = ws[i].get();
        if (w->visible && r >= w->top && r <= w->bottom && w->left <= c0 && w->right >= c1) {
            first = i;
            break;
        }
    }
    if (first == 0)
        for (int c = c0; c <= c1; ++c) line[c] = kBlank;
    for (std::size_t i = first; i < ws.size(); ++i) {
        const VcWindow* w = ws[i].get();
        if (!w->visible) continue;
        if (r >= w->top && r <= w->bottom && w->left <= c1 && w->right >= c0)
            draw_window_span(w, r, std::max(c0, std::max(w->left, 0)),
                             std::min(c1, std::min(w->right, kScreenCols - 1)), line);
        if (w->flags & VC_WF_SHADOW) shade_span(w, r, c0, c1, line);
    }
}

void place_cursor() {
    KitState& k = kit();
    ScreenBuffer& s = k.screen;
    s.cursor_visible = false;
    VcWindow* w = k.current;
    // A message window opened over the current one takes the text cursor when it shows one.
    for (auto it = k.windows.rbegin(); it != k.windows.rend() && it->get() != k.current; ++it)
        if ((*it)->visible) {
            if (((*it)->flags & VC_WF_CURSOR) && (*it)->objects.empty()) w = it->get();
            break;
        }
    if (k.cursor_hidden > 0 || !w || !w->visible || !(w->flags & VC_WF_CURSOR)) return;
    int pr = w->cursor_row, pc = w->cursor_col;
    if (VcObject* o = w->focused(); o && w->form_active) {
        if (!o->cursor(&pr, &pc)) return;
    }
    int r = pr - w->view_row, c = pc - w->view_col;
    if (r < 0 || c < 0 || r >= w->interior_rows() || c >= w->interior_cols()) return;
    int row = w->interior_top() + r, col = w->interior_left() + c;
    if (vcObsPoint(w, row, col) == -1) return;
    s.cursor_row = row;
    s.cursor_col = col;
    s.cursor_visible = true;
}

}  // namespace

void kit_damage(int top, int left, int bottom, int right) {
    KitState& k = kit();
    top = std::max(top, 0);
    bottom = std::min(bottom, kScreenRows - 1);
    left = std::max(left, 0);
    right = std::min(right, kScreenCols - 1);
    if (left > right) return;
    if (top <= bottom) {
        k.damage_top = std::min(k.damage_top, top);
        k.damage_bottom = std::max(k.damage_bottom, bottom);
    }
    for (int r = top; r <= bottom; ++r) {
        auto& lo = k.damage_lo[static_cast<std::size_t>(r)];
        auto& hi = k.damage_hi[static_cast<std::size_t>(r)];
        if (lo > hi) {
            lo = static_cast<int8_t>(left);
            hi = static_cast<int8_t>(right);
        } else {
            lo = static_cast<int8_t>(std::min<int>(lo, left));
            hi = static_cast<int8_t>(std::max<int>(hi, right));
        }
    }
    k.dirty = true;
}

void kit_mark_dirty() {
    kit_damage(0, 0, kScreenRows - 1, kScreenCols - 1);
}

void kit_damage_window(const VcWindow* w) {
    bool shadow = w->flags & VC_WF_SHADOW;
    kit_damage(w->top, w->left, w->bottom + (shadow ? 1 : 0), w->right + (shadow ? 2 : 0));
}

void kit_damage_page(const VcWindow* w, int prow, int pc0, int pc1) {
    if (!w->visible) return;
    int r = prow - w->view_row;
    if (r < 0 || r >= w->interior_rows()) return;
    int c0 = std::max(pc0 - w->view_col, 0),
        c1 = std::min(pc1 - w->view_col, w->interior_cols() - 1);
    if (c0 > c1) return;
    int row = w->interior_top() + r;
    kit_damage(row, w->interior_left() + c0, row, w->interior_left() + c1);
}

void kit_compose() {
    KitState& k = kit();
    for (int r = k.damage_top; r <= k.damage_bottom; ++r) {
        auto& lo = k.damage_lo[static_cast<std::size_t>(r)];
        auto& hi = k.damage_hi[static_cast<std::size_t>(r)];
        if (lo <= hi) compose_span(r, lo, hi);
        lo = kScreenCols;
        hi = 0;
    }
    k.damage_top = kScreenRows;
    k.damage_bottom = -1;
    place_cursor();
}

VcWindow* kit_window_at(int row, int col) {
    auto& ws = kit().windows;
    for (auto it = ws.rbegin(); it != ws.rend(); ++it) {
        VcWindow* w = it->get();
        if (w->visible && row >= w->top && row <= w->bottom && col >= w->left && col <= w->right)
            return w;
    }
    return ws.empty() ? nullptr : ws.front().get();
}

const ScreenBuffer& vcScreen() {
    return kit().screen;
}

int vcUpdateVIO() {
    KitState& k = kit();
    if (k.suspended > 0) return 0;
    kit_compose();
    if (k.backend && k.started) k.backend->present(k.screen);
    k.dirty = false;
    return 0;
}

int vcObsPoint(VcWindow* win, int row, int col) {
    auto& ws = kit().windows;
    auto it = std::find_if(ws.begin(), ws.end(), [win](const auto& w) { return w.get() == win; });
    if (it == ws.end()) return -1;
    for (++it; it != ws.end(); ++it) {
        VcWindow* w = it->get();
        if (w->visible && row >= w->top && row <= w->bottom && col >= w->left && col <= w->right)
            return -1;
    }
    return 0;
}
