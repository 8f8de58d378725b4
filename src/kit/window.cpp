// Windows, their pages, and the composition of all visible windows into the
// screen buffer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/internal.h"

KitState& kit() {
    static KitState state;
    return state;
}

void kit_mark_dirty() {
    kit().dirty = true;
}

namespace {

void draw_scrollbars(VcWindow* w);

std::unique_ptr<VcWindow> make_window(int top, int left, int bottom, int right,
                                      const VcBorder* border, const char* title, int flags,
                                      int page_rows, int page_cols, const VcScheme* scheme) {
    auto w = std::make_unique<VcWindow>();
    w->top = top;
    w->left = left;
    w->bottom = bottom;
    w->right = right;
    w->border = border ? border : vcBorderFromID(0);
    w->title = title ? title : "";
    w->flags = flags;
    w->scheme = scheme ? scheme : vcColorFromID(2);
    w->page_rows = std::max(page_rows > 0 ? page_rows : w->interior_rows(), 1);
    w->page_cols = std::max(page_cols > 0 ? page_cols : w->interior_cols(), 1);
    w->page.assign(static_cast<std::size_t>(w->page_rows * w->page_cols),
                   Cell{' ', w->scheme->text});
    return w;
}

void put(int row, int col, uint8_t ch, uint8_t attr) {
    if (row < 0 || col < 0 || row >= kScreenRows || col >= kScreenCols) return;
    kit().screen.at(row, col) = Cell{ch, attr};
}

// Scroll bar glyphs.
constexpr uint8_t kUp = 0x1E, kDown = 0x1F, kLeftArrow = 0x11, kRightArrow = 0x10;
constexpr uint8_t kTrack = 0xB0, kThumb = 0xDB;

void draw_window(VcWindow* w) {
    const VcScheme* s = w->scheme;
    if (w->border->width) {
        const VcBorder* b = w->border;
        for (int c = w->left + 1; c < w->right; ++c) {
            put(w->top, c, b->horiz, s->border);
            put(w->bottom, c, b->horiz, s->border);
        }
        for (int r = w->top + 1; r < w->bottom; ++r) {
            put(r, w->left, b->vert, s->border);
            put(r, w->right, b->vert, s->border);
        }
        put(w->top, w->left, b->tl, s->border);
        put(w->top, w->right, b->tr, s->border);
        put(w->bottom, w->left, b->bl, s->border);
        put(w->bottom, w->right, b->br, s->border);
        if (!w->title.empty()) {
            int width = w->right - w->left + 1;
            int len = std::min(static_cast<int>(w->title.size()), width - 2);
            int col = w->left + (width - len) / 2;
            for (int i = 0; i < len; ++i)
                put(w->top, col + i, static_cast<uint8_t>(w->title[static_cast<std::size_t>(i)]),
                    s->title);
        }
        draw_scrollbars(w);
    }
    int rows = w->interior_rows(), cols = w->interior_cols();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            int pr = r + w->view_row, pc = c + w->view_col;
            Cell cell = w->on_page(pr, pc) ? w->cell(pr, pc) : Cell{' ', s->text};
            put(w->interior_top() + r, w->interior_left() + c, cell.ch, cell.attr);
        }
    }
    if (w->flags & VC_WF_SHADOW) {
        auto shade = [](int row, int col) {
            if (row < 0 || col < 0 || row >= kScreenRows || col >= kScreenCols) return;
            kit().screen.at(row, col).attr = 0x08;
        };
        for (int c = w->left + 2; c <= w->right + 2; ++c) shade(w->bottom + 1, c);
        for (int r = w->top + 1; r <= w->bottom; ++r) {
            shade(r, w->right + 1);
            shade(r, w->right + 2);
        }
    }
}

void place_cursor() {
    KitState& k = kit();
    ScreenBuffer& s = k.screen;
    s.cursor_visible = false;
    VcWindow* w = k.current;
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

bool kit_scrollbar(const VcWindow* w, bool vertical, ScrollBar* bar) {
    if (!w->border->width || !(w->flags & (vertical ? VC_WF_VSCROLL : VC_WF_HSCROLL))) return false;
    bar->first = vertical ? w->top + 1 : w->left + 1;
    bar->last = vertical ? w->bottom - 1 : w->right - 1;
    bar->step = vertical ? w->interior_rows() : w->interior_cols();
    int track = bar->last - bar->first - 1;
    int view = vertical ? w->view_row : w->view_col;
    int max_view = (vertical ? w->page_rows : w->page_cols) - bar->step;
    bar->thumb = bar->first + 1 + (track <= 1 || max_view <= 0 ? 0 : view * (track - 1) / max_view);
    return true;
}

namespace {

void draw_scrollbars(VcWindow* w) {
    const uint8_t a = w->scheme->border;
    ScrollBar b;
    if (kit_scrollbar(w, true, &b)) {
        put(b.first, w->right, kUp, a);
        put(b.last, w->right, kDown, a);
        for (int r = b.first + 1; r < b.last; ++r)
            put(r, w->right, r == b.thumb ? kThumb : kTrack, a);
    }
    if (kit_scrollbar(w, false, &b)) {
        put(w->bottom, b.first, kLeftArrow, a);
        put(w->bottom, b.last, kRightArrow, a);
        for (int c = b.first + 1; c < b.last; ++c)
            put(w->bottom, c, c == b.thumb ? kThumb : kTrack, a);
    }
}

}  // namespace

VcObject* VcWindow::focused() const {
    if (focus < 0 || focus >= static_cast<int>(objects.size())) return nullptr;
    return objects[static_cast<std::size_t>(focus)].get();
}

bool VcObject::has_focus() const {
    return win && win->form_active && win->focused() == this;
}

void kit_compose() {
    KitState& k = kit();
    for (auto& c : k.screen.cells) c = Cell{' ', 0x07};
    for (auto& w : k.windows)
        if (w->visible) draw_window(w.get());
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
        k.windows.push_back(make_window(0, 0, kScreenRows - 1, kScreenCols - 1, vcBorderFromID(0),
                                        nullptr, 0, 0, 0, vcColorFromID(1)));
    }
    return k.windows.front().get();
}

VcWindow* vcWinOpenX(int top, int left, int bottom, int right, const VcBorder* border,
                     const char* title, int flags, const VcScheme* scheme) {
    vcRootWin();
    auto w = make_window(top, left, bottom, right, border, title, flags, 0, 0, scheme);
    VcWindow* p = w.get();
    kit().windows.push_back(std::move(w));
    kit_mark_dirty();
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
    kit_mark_dirty();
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
    std::erase_if(kit().windows, [win](const auto& w) { return w.get() == win; });
    kit_mark_dirty();
    return 0;
}

int vcWinHide(VcWindow* win) {
    if (!win) return -1;
    win->visible = false;
    kit_mark_dirty();
    return 0;
}

int vcWinShow(VcWindow* win) {
    if (!win) return -1;
    win->visible = true;
    kit_mark_dirty();
    return 0;
}

int vcWinRefresh(VcWindow* win) {
    if (!win) return -1;
    for (auto& o : win->objects) o->draw();
    kit_mark_dirty();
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
    win->view_row = std::clamp(view_row, 0, std::max(0, win->page_rows - win->interior_rows()));
    win->view_col = std::clamp(view_col, 0, std::max(0, win->page_cols - win->interior_cols()));
    kit_mark_dirty();
    return 0;
}

int vcWinSuspend(VcWindow*) {
    ++kit().suspended;
    return 0;
}

int vcWinResume(VcWindow*) {
    if (kit().suspended > 0) --kit().suspended;
    kit_mark_dirty();
    return 0;
}

int vcAtSayX(VcWindow* win, int row, int col, const char* text, uint8_t attr) {
    if (!win || !text) return -1;
    for (int c = col; *text; ++text, ++c)
        if (win->on_page(row, c)) win->cell(row, c) = Cell{static_cast<uint8_t>(*text), attr};
    kit_mark_dirty();
    return 0;
}

int vcAtSay(VcWindow* win, int row, int col, const char* text) {
    return win ? vcAtSayX(win, row, col, text, win->scheme->text) : -1;
}

std::string vcFormatMask(double value, const char* mask) {
    const std::size_t width = std::strlen(mask);
    const char* dot = std::strchr(mask, '.');
    const std::size_t decimals = dot ? std::strlen(dot + 1) : 0;
    if (!std::isfinite(value)) return std::string(width, '*');
    // Six decimals, rounded, then cut to the mask's decimals: a value a hair
    // below a whole number shows that number, anything else is never rounded up.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    std::string s = buf;
    std::size_t point = s.find('.');
    s = decimals ? s.substr(0, point + 1 + decimals) : s.substr(0, point);
    // A value cut to zero shows no sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    if (s.size() > width) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}

int vcAtSayNum(VcWindow* win, int row, int col, double value, const char* mask, uint8_t attr) {
    return vcAtSayX(win, row, col, vcFormatMask(value, mask).c_str(), attr);
}

int vc_WinPut(VcWindow* win) {
    if (!win) return -1;
    if (win == vcRootWin()) {
        for (auto& c : kit().screen.cells) c = Cell{' ', 0x07};
    } else {
        draw_window(win);
    }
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
    kit_mark_dirty();
    return 0;
}

int vcCurShow() {
    if (kit().cursor_hidden > 0) --kit().cursor_hidden;
    kit_mark_dirty();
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
    ++kit().mouse_hidden;
    return 0;
}

int vcMouShow() {
    if (kit().mouse_hidden > 0) --kit().mouse_hidden;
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
