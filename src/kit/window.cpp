// Windows, their pages, and the composition of all visible windows into the
// screen buffer.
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
    w->border = border ? border : vcBorderFromID(kBorderNone);
    w->title = title ? title : "";
    w->flags = flags;
    w->scheme = scheme ? scheme : vcColorFromID(kSchemeNotice);
    w->page_rows = std::max(page_rows > 0 ? page_rows : w->interior_rows(), 1);
    w->page_cols = std::max(page_cols > 0 ? page_cols : w->interior_cols(), 1);
    w->page.assign(static_cast<std::size_t>(w->page_rows * w->page_cols),
                   Cell{' ', w->scheme->text});
    return w;
}

constexpr Cell kBlank{' ', kAttrPlain};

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

VcObject* VcWindow::focused() const {
    if (focus < 0 || focus >= static_cast<int>(objects.size())) return nullptr;
    return objects[static_cast<std::size_t>(focus)].get();
}

bool VcObject::has_focus() const {
    return win && win->form_active && win->focused() == this;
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

VcWindow* vcRootWin() {
    KitState& k = kit();
    if (k.windows.empty()) {
        k.windows.push_back(make_window(0, 0, kScreenRows - 1, kScreenCols - 1,
                                        vcBorderFromID(kBorderNone), nullptr, 0, 0, 0,
                                        vcColorFromID(kSchemePlain)));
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

int vc_WinPut(VcWindow* win) {
    if (!win) return -1;
    kit_damage_window(win);
    kit_compose();
    return 0;
}

int vc_WinPutBranch(VcWindow* win) {
    if (!win) return -1;
    kit_compose();
    return 0;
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

int vcCurHide() {
    ++kit().cursor_hidden;
    kit().dirty = true;
    return 0;
}

int vcCurShow() {
    if (kit().cursor_hidden > 0) --kit().cursor_hidden;
    kit().dirty = true;
    return 0;
}

int vcAt(int row, int col) {
    ScreenBuffer& s = kit().screen;
    s.cursor_row = row;
    s.cursor_col = col;
    s.cursor_visible = true;
    return 0;
}

int vcMouHide() {
    return 0;
}

int vcMouShow() {
    return 0;
}

int vcMouSetCapture(VcWindow* win, int) {
    kit().capture = win;
    return 0;
}

int vcBell() {
    if (kit().backend) kit().backend->bell();
    return 0;
}

void* vcAlloc(std::size_t bytes) {
    return std::calloc(1, bytes ? bytes : 1);
}

void vcFree(void* p) {
    std::free(p);
}
