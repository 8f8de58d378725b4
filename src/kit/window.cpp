// Windows: their lifetime, their place among the others, the view over their
// page, and the text written into it.
#include <algorithm>
#include <cstring>

#include "kit/internal.h"

namespace {

std::unique_ptr<VcWindow> make_window(int top, int left, int bottom, int right,
                                      const VcBorder* border, const char* title, int flags,
                                      int page_rows, int page_cols, const VcScheme* scheme) {
    auto w = std::make_unique<VcWindow>();
    w->top = top;
    w->left = left;
    w->bottom = bottom;
    w->right = right;
    w->border = border ? border : kit_border(&VcTheme::no_border);
    w->title = title ? title : "";
    w->flags = flags;
    w->scheme = scheme ? scheme : kit_scheme(&VcTheme::window_scheme);
    w->page_rows = std::max(page_rows > 0 ? page_rows : w->interior_rows(), 1);
    w->page_cols = std::max(page_cols > 0 ? page_cols : w->interior_cols(), 1);
    w->page.assign(static_cast<std::size_t>(w->page_rows * w->page_cols),
                   Cell{' ', w->scheme->text});
    return w;
}

}  // namespace

VcObject* VcWindow::focused() const {
    if (focus < 0 || focus >= static_cast<int>(objects.size())) return nullptr;
    return objects[static_cast<std::size_t>(focus)].get();
}

bool VcObject::has_focus() const {
    return win && win->form_active && win->focused() == this;
}

VcWindow* vcRootWin() {
    KitState& k = kit();
    if (k.windows.empty()) {
        k.windows.push_back(make_window(0, 0, kScreenRows - 1, kScreenCols - 1,
                                        kit_border(&VcTheme::no_border), nullptr, 0, 0, 0,
                                        kit_scheme(&VcTheme::screen_scheme)));
    }
    return k.windows.front().get();
}

VcWindow* vcWinOpenX(int top, int left, int bottom, int right, const VcBorder* border,
                     const char* title, int flags, const VcScheme* scheme) {
    vcRootWin();
    auto w = make_window(top, left, bottom, right, border, title, flags, 0, 0, scheme);
    VcWindow* p = w.get();
    kit().windows.push_back(std::move(w));
    kit_damage_window(p);
    return p;
}

VcWindow* vcCreateWin(VcWindow* /*parent*/, int top, int left, int bottom, int right,
                      const VcBorder* border, const char* title, int flags, int page_rows,
                      int page_cols, const VcScheme* scheme, int id, VcFilter filter) {
    vcRootWin();
    auto w =
        make_window(top, left, bottom, right, border, title, flags, page_rows, page_cols, scheme);
    w->id = id;
    w->filter = filter;
    VcWindow* p = w.get();
    kit().windows.push_back(std::move(w));
    kit().current = p;
    kit_damage_window(p);
    return p;
}

namespace {

// Drops every reference the kit holds to a window about to be destroyed.
void forget(VcWindow* win) {
    KitState& k = kit();
    if (k.current == win) k.current = nullptr;
    if (k.capture == win) k.capture = nullptr;
    if (k.help == win) k.help = nullptr;
    if (k.clock_win == win) k.clock_win = nullptr;
    if (k.armed && k.armed->win == win) k.armed = nullptr;
    std::erase_if(k.posted, [win](const VcMsg& m) { return m.to && m.to->owner() == win; });
}

}  // namespace

int vcWinClose(VcWindow* win) {
    if (!win || win == vcRootWin()) return -1;
    forget(win);
    kit_damage_window(win);
    std::erase_if(kit().windows, [win](const auto& w) { return w.get() == win; });
    return 0;
}

int vcWinHide(VcWindow* win) {
    if (!win) return -1;
    if (win->visible) kit_damage_window(win);
    win->visible = false;
    return 0;
}

int vcWinShow(VcWindow* win) {
    if (!win) return -1;
    if (!win->visible) kit_damage_window(win);
    win->visible = true;
    return 0;
}

int vcWinRefresh(VcWindow* win) {
    if (!win) return -1;
    for (auto& o : win->objects) o->draw();
    kit_damage_window(win);
    return 0;
}

VcWindow* vcWinFromID(int id) {
    if (id == 0) return nullptr;
    for (auto& w : kit().windows)
        if (w->id == id) return w.get();
    return nullptr;
}

VcWindow* vcCurrentWin() {
    return kit().current;
}

int vcWinScroll(VcWindow* win, int view_row, int view_col) {
    if (!win) return -1;
    int row = std::clamp(view_row, 0, std::max(0, win->page_rows - win->interior_rows()));
    int col = std::clamp(view_col, 0, std::max(0, win->page_cols - win->interior_cols()));
    if (row == win->view_row && col == win->view_col) return 0;
    win->view_row = row;
    win->view_col = col;
    if (win->visible) kit_damage_window(win);
    return 0;
}

int vcWinSuspend(VcWindow*) {
    ++kit().suspended;
    return 0;
}

int vcWinResume(VcWindow* win) {
    if (kit().suspended > 0) --kit().suspended;
    if (win && win->visible) kit_damage_window(win);
    kit().dirty = true;
    return 0;
}

int vcAtSayX(VcWindow* win, int row, int col, const char* text, uint8_t attr) {
    if (!win || !text) return -1;
    if (row < 0 || row >= win->page_rows) return 0;
    const int len = static_cast<int>(std::strlen(text));
    const int c0 = std::max(col, 0), c1 = std::min(col + len, win->page_cols) - 1;
    // Only the cells that change need composing again.
    Cell* line = &win->cell(row, 0);
    int lo = c1 + 1, hi = -1;
    for (int c = c0; c <= c1; ++c) {
        const Cell cell{static_cast<uint8_t>(text[c - col]), attr};
        if (line[c] == cell) continue;
        line[c] = cell;
        lo = std::min(lo, c);
        hi = c;
    }
    if (hi >= 0) kit_damage_page(win, row, lo, hi);
    return 0;
}

int vcPutCells(VcWindow* win, int row, int col, const Cell* cells, int count) {
    if (!win || !cells) return -1;
    if (row < 0 || row >= win->page_rows) return 0;
    int lo = std::max(col, 0), hi = std::min(col + count, win->page_cols) - 1;
    // Only the span from the first to the last cell that changes is written and composed.
    Cell* line = &win->cell(row, 0);
    while (lo <= hi && line[lo] == cells[lo - col]) ++lo;
    while (hi >= lo && line[hi] == cells[hi - col]) --hi;
    if (lo > hi) return 0;
    std::copy(cells + (lo - col), cells + (hi - col) + 1, line + lo);
    kit_damage_page(win, row, lo, hi);
    return 0;
}

int vcAtSay(VcWindow* win, int row, int col, const char* text) {
    return win ? vcAtSayX(win, row, col, text, win->scheme->text) : -1;
}
