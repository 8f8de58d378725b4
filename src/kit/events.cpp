// The message queue, the event loop, the default handling of messages and
// form focus.
#include <algorithm>

#include "kit/internal.h"

namespace {

constexpr int64_t kDoubleClickMs = 400;

// In the help line's own text colour.
void show_status_of(VcObject* o) {
    if (o && kit().help && !o->status.empty())
        vcStatSay(o->status.c_str(), kit().help->scheme->text);
}

void bring_to_front(VcWindow* win) {
    auto& ws = kit().windows;
    auto it = std::find_if(ws.begin(), ws.end(), [win](const auto& w) { return w.get() == win; });
    if (it == ws.end() || it == ws.begin()) return;
    auto owned = std::move(*it);
    ws.erase(it);
    ws.push_back(std::move(owned));
    kit_damage_window(win);
}

// Starts (or restarts) the form of `win` with the focus on `first`.
void run_form(VcWindow* win, int first) {
    win->form_active = true;
    kit().current = win;
    bring_to_front(win);
    VcObject* old = win->focused();
    win->focus = -1;
    if (old) old->focus_changed(false);
    vcSetFocus(win, first);
}

void end_form(VcWindow* win) {
    if (!win->form_active) return;
    for (auto& o : win->objects) o->store();
    VcObject* had = win->focused();
    win->form_active = false;
    win->focus = -1;
    if (had) had->focus_changed(false);
    kit().dirty = true;  // the cursor goes with the form
}

int index_of(VcWindow* win, VcObject* obj) {
    for (std::size_t i = 0; i < win->objects.size(); ++i)
        if (win->objects[i].get() == obj) return static_cast<int>(i);
    return -1;
}

// A press on a scroll bar moves the view as the bar says.
void scroll_by_mouse(VcWindow* w, int row, int col) {
    ScrollBar b;
    if (kit_scrollbar(w, true, &b) && col == w->right && row >= b.first && row <= b.last)
        vcWinScroll(w, w->view_row + kit_bar_step(b, row), w->view_col);
    else if (kit_scrollbar(w, false, &b) && row == w->bottom && col >= b.first && col <= b.last)
        vcWinScroll(w, w->view_row, w->view_col + kit_bar_step(b, col));
}

// A page key no object took moves the view of a window with scroll bars as
// its bars do, so that the whole page is reached without a mouse.
bool scroll_by_key(VcWindow* w, int code) {
    const bool rows = w->flags & VC_WF_VSCROLL, cols = w->flags & VC_WF_HSCROLL;
    const int r = w->view_row, c = w->view_col, page = w->interior_rows();
    switch (code) {
        case VK_UP:
            return rows && vcWinScroll(w, r - 1, c) == 0;
        case VK_DOWN:
            return rows && vcWinScroll(w, r + 1, c) == 0;
        case VK_PGUP:
            return rows && vcWinScroll(w, r - page, c) == 0;
        case VK_PGDN:
            return rows && vcWinScroll(w, r + page, c) == 0;
        case VK_HOME:
            return rows && vcWinScroll(w, 0, c) == 0;
        case VK_END:
            return rows && vcWinScroll(w, w->page_rows, c) == 0;
        case VK_LEFT:
            return cols && vcWinScroll(w, r, c - 1) == 0;
        case VK_RIGHT:
            return cols && vcWinScroll(w, r, c + 1) == 0;
        default:
            return false;
    }
}

VcElement* target_at(int row, int col) {
    VcWindow* w = kit_window_at(row, col);
    if (!w) return nullptr;
    int pr = row - w->interior_top() + w->view_row;
    int pc = col - w->interior_left() + w->view_col;
    bool inside = row >= w->interior_top() && row < w->interior_top() + w->interior_rows() &&
                  col >= w->interior_left() && col < w->interior_left() + w->interior_cols();
    if (inside)
        for (auto& o : w->objects)
            if (o->contains(pr, pc)) return o.get();
    return w;
}

// With a `deadline` (-1: none) of the backend's monotonic clock, a message
// numbered 0 once it has passed.
VcMsg next_message(bool run_idle, int64_t deadline = -1) {
    KitState& k = kit();
    for (;;) {
        if (!k.posted.empty()) {
            VcMsg m = k.posted.front();
            k.posted.erase(k.posted.begin());
            return m;
        }
        if (run_idle && k.idle) k.idle();
        // Input that came with the last event is handled before the screen is
        // updated, so a burst of keys (a paste, a click's press and release)
        // gives one update.
        if (k.dirty && !(k.after_input && k.backend->input_pending())) vcUpdateVIO();
        // The idle function runs as each second of the backend's clock begins.
        int timeout = -1;
        if (run_idle && k.idle) {
            int64_t now = k.backend->clock_ms();
            timeout = static_cast<int>(1000 - (now % 1000 + 1000) % 1000);
            if (k.clock_win && k.clock_shown != kit_second(now)) timeout = 0;
        }
        if (deadline >= 0) {
            const int64_t left = deadline - k.backend->now_ms();
            if (left <= 0) return VcMsg{};
            if (timeout < 0 || left < timeout) timeout = static_cast<int>(left);
        }
        InputEvent e = k.backend->wait_event(timeout);
        k.after_input = e.kind != InputEvent::none;
        switch (e.kind) {
            case InputEvent::none:
                continue;
            case InputEvent::redraw:
                k.backend->invalidate();
                kit_mark_dirty();
                continue;
            case InputEvent::quit:
                return VcMsg{VC_QUIT, k.current, 0, 0, 0};
            case InputEvent::key: {
                VcElement* to = k.current;
                if (k.current && k.current->form_active && k.current->focused())
                    to = k.current->focused();
                if (!to) to = vcRootWin();
                return VcMsg{VC_KEY, to, e.code, 0, 0};
            }
            case InputEvent::mouse: {
                int msg = e.code;
                if (msg == VC_MOUSE_PRESS) {
                    int64_t now = k.backend->now_ms();
                    if (now - k.last_press_ms <= kDoubleClickMs && e.row == k.last_press_row &&
                        e.col == k.last_press_col) {
                        msg = VC_MOUSE_DOUBLE;
                        k.last_press_ms = -1000000;
                    } else {
                        k.last_press_ms = now;
                    }
                    k.last_press_row = e.row;
                    k.last_press_col = e.col;
                    k.button_down = true;
                } else if (msg == VC_MOUSE_DOUBLE) {
                    k.button_down = true;
                } else if (msg == VC_MOUSE_RELEASE) {
                    k.button_down = false;
                } else if (msg == VC_MOUSE_MOVE && k.button_down) {
                    msg = VC_MOUSE_DRAG;
                }
                return VcMsg{msg, target_at(e.row, e.col), 0, e.row, e.col};
            }
        }
    }
}

}  // namespace

// --- messages -----------------------------------------------------------------

int vcPostMsg(VcElement* to, int msg, int32_t p1, int32_t p2, int32_t p3) {
    kit().posted.push_back(VcMsg{msg, to, p1, p2, p3});
    return 0;
}

int vcSendMsg(VcElement* to, int msg, int32_t p1, int32_t p2, int32_t p3) {
    return vcDispatch(VcMsg{msg, to, p1, p2, p3});
}

VcMsg vcGetOne() {
    return next_message(false);
}

VcMsg vcWaitMsg(int timeout_ms) {
    if (timeout_ms < 0) return next_message(true);
    return next_message(true, kit().backend->now_ms() + timeout_ms);
}

int vcDispatch(const VcMsg& m) {
    KitState& k = kit();
    VcWindow* win = m.to ? m.to->owner() : k.current;
    VcFilter filter = win ? win->filter : nullptr;
    bool mouse = m.msg >= VC_MOUSE_PRESS && m.msg <= VC_MOUSE_DOUBLE;
    if (!filter && mouse && k.capture) filter = k.capture->filter;
    int result = filter ? filter(m.msg, m.to, m.p1, m.p2, m.p3)
                        : vcDefaultWinFilter(m.msg, m.to, m.p1, m.p2, m.p3);
    // A release ends what a press on an object began, wherever it lands.
    if (m.msg == VC_MOUSE_RELEASE) k.armed = nullptr;
    return result;
}

int vcProcessEvents() {
    for (;;) {
        VcMsg m = next_message(true);
        vcDispatch(m);
        if (m.msg == VC_QUIT) return 0;
    }
}

int vcDefaultWinFilter(int msg, VcElement* to, int32_t p1, int32_t p2, int32_t p3) {
    VcWindow* win = to ? to->owner() : nullptr;
    if (!win) return 0;
    auto* obj = to == win ? nullptr : static_cast<VcObject*>(to);
    switch (msg) {
        case VC_KEY: {
            int code = p1 & 0xFFFF;
            if (!win->form_active) return 0;
            if (obj && obj->key(code) == 0) return 0;
            if (scroll_by_key(win, code)) return 0;
            int n = static_cast<int>(win->objects.size());
            if (n == 0) return 0;
            if (code == VK_TAB) vcSetFocus(win, (win->focus + 1) % n);
            if (code == VK_SHIFT_TAB) vcSetFocus(win, (win->focus + n - 1) % n);
            return 0;
        }
        case VC_STARTFORM:
            run_form(win, obj ? index_of(win, obj) : 0);
            return 0;
        case VC_ENDFORM:
            end_form(win);
            return 0;
        case VC_REDRAW:
            if (obj)
                obj->draw();
            else
                vcWinRefresh(win);
            return 0;
        case VC_MOUSE_PRESS:
        case VC_MOUSE_DOUBLE:
        case VC_MOUSE_RELEASE:
        case VC_MOUSE_DRAG:
        case VC_MOUSE_MOVE: {
            if (!obj) {
                if (msg == VC_MOUSE_PRESS || msg == VC_MOUSE_DOUBLE) scroll_by_mouse(win, p2, p3);
                return 0;
            }
            if (!win->form_active) return 0;
            if (msg == VC_MOUSE_PRESS || msg == VC_MOUSE_DOUBLE) {
                kit().armed = obj;
                int i = index_of(win, obj);
                if (i != win->focus) vcSetFocus(win, i);
            }
            int pr = p2 - win->interior_top() + win->view_row;
            int pc = p3 - win->interior_left() + win->view_col;
            obj->mouse(msg, pr, pc);
            return 0;
        }
        default:
            return 0;
    }
}

// --- forms ----------------------------------------------------------------------

int vcAddObject(VcWindow* win, std::unique_ptr<VcObject> obj) {
    if (!win || !obj) return -1;
    obj->win = win;
    VcObject* o = obj.get();
    win->objects.push_back(std::move(obj));
    o->load();
    o->draw();
    return 0;
}

int vcStartForm(VcWindow* win, VcObject* first) {
    if (!win) return -1;
    if (win->form_active) return 0;
    run_form(win, first ? std::max(0, index_of(win, first)) : 0);
    return 0;
}

int vcEndForm(VcWindow* win) {
    if (!win) return -1;
    return vcPostMsg(win, VC_ENDFORM, 0, 0, 0);
}

int vcSetFocus(VcWindow* win, int index) {
    if (!win || index < 0 || index >= static_cast<int>(win->objects.size())) return -1;
    VcObject* old = win->focused();
    win->focus = index;
    if (old && old != win->focused()) old->focus_changed(false);
    VcObject* now = win->focused();
    now->focus_changed(true);
    show_status_of(now);
    kit().dirty = true;  // the cursor follows the focus
    return 0;
}
