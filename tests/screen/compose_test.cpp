// The kit composes only the cells that changed since the last update. After
// any sequence of operations the screen must equal a composition of the
// whole screen from scratch.
#include <random>
#include <string>
#include <vector>

#include "kit/forms.h"
#include "kit/internal.h"
#include "support/kit_fixture.h"

namespace {

using Compose = KitTest;

int nothing(VcObject*) {
    return 0;
}

// Where the first difference lies, or "" when the screens are equal.
std::string first_difference(const ScreenBuffer& a, const ScreenBuffer& b) {
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c)
            if (!(a.at(r, c) == b.at(r, c)))
                return "row " + std::to_string(r) + " col " + std::to_string(c);
    if (a.cursor_visible != b.cursor_visible ||
        (a.cursor_visible && (a.cursor_row != b.cursor_row || a.cursor_col != b.cursor_col)))
        return "cursor";
    return "";
}

TEST_F(Compose, ChangedCellsOnlyGiveTheSameScreenAsAWholeComposition) {
    std::mt19937 rng(20261222);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<VcWindow*> wins;
    static int16_t selection[8];
    static int16_t number[8];
    static char text[8][9];
    const char* entries[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF"};
    const int flag_sets[] = {0, VC_WF_SHADOW, VC_WF_VSCROLL | VC_WF_HSCROLL | VC_WF_SHADOW,
                             VC_WF_CURSOR, VC_WF_VSCROLL};
    VcWindow* clock = vcWinOpenX(0, 35, 0, 42, vcBorderFromID(0), nullptr, 0, vcColorFromID(1));
    vcClock(clock, 0, 0, attr_of(ColourRole::Title));
    VcWindow* help = vcStatOpen(24, 0, 79, nullptr, 0, 0, vcColorFromID(3));

    for (int step = 0; step < 4000; ++step) {
        int op = pick(0, 17);
        VcWindow* w =
            wins.empty()
                ? nullptr
                : wins[static_cast<std::size_t>(pick(0, static_cast<int>(wins.size()) - 1))];
        std::string what;
        if (op == 0 || wins.empty()) {
            int top = pick(-1, 22), left = pick(-2, 70);
            int bottom = top + pick(2, 12), right = left + pick(4, 40);
            int flags = flag_sets[pick(0, 4)];
            VcWindow* n = vcCreateWin(nullptr, top, left, bottom, right, vcBorderFromID(pick(0, 1)),
                                      pick(0, 1) ? " T " : nullptr, flags, pick(0, 1) ? 40 : 0,
                                      pick(0, 1) ? 100 : 0, vcColorFromID(pick(1, 9)), 0, nullptr);
            if (pick(0, 2) == 0 && n->interior_rows() >= 5 && n->interior_cols() >= 12) {
                vcListBox(n, 0, 0, 3, 8, {entries, entries + 7}, &selection[step % 8],
                          VC_LB_SCROLLBAR, nullptr, nullptr);
                vcPushButton(n, 4, 1, " OK ", nothing, nullptr, nullptr);
                vcTextField(n, 0, 11, "XXXXXXXX", text[step % 8], nullptr, "text");
                vcNumField(n, 2, 11, "####", &number[step % 8], nullptr, "number");
                vcStartForm(n, nullptr);
            }
            wins.push_back(n);
            what = "open";
        } else if (op <= 3) {
            std::string said(static_cast<std::size_t>(pick(1, 30)),
                             static_cast<char>(pick('A', 'Z')));
            vcAtSayX(w, pick(-1, w->page_rows), pick(-5, w->page_cols), said.c_str(),
                     static_cast<uint8_t>(pick(0, 255)));
            what = "say";
        } else if (op == 4) {
            vcWinScroll(w, pick(0, 40), pick(0, 100));
            what = "scroll";
        } else if (op == 5) {
            if (w->visible)
                vcWinHide(w);
            else
                vcWinShow(w);
            what = "hide/show";
        } else if (op == 6 && wins.size() > 3) {
            vcWinClose(w);
            std::erase(wins, w);
            what = "close";
        } else if (op == 7 && !w->objects.empty()) {
            vcStartForm(w, nullptr);
            static const int keys[] = {VK_DOWN, VK_UP, VK_PGDN, VK_END, VK_HOME, VK_TAB};
            vcDispatch(VcMsg{VC_KEY, w->focused(), keys[pick(0, 5)], 0, 0});
            what = "form key";
        } else if (op == 8) {
            backend.wall_ms += pick(0, 3000);
            vcClockLoop();
            what = "clock";
        } else if (op == 9) {
            vcStatSay(help, pick(0, 1) ? "help" : "a longer help text", attr_of(ColourRole::Help));
            what = "status";
        } else if (op == 10) {
            if (pick(0, 1))
                vcCurHide();
            else
                vcCurShow();
            what = "cursor";
        } else if (op == 11) {
            vcWinRefresh(w);
            what = "refresh";
        } else if (op == 12) {
            std::vector<Cell> cells(static_cast<std::size_t>(pick(1, 100)));
            const Cell fill{static_cast<uint8_t>(pick('a', 'z')),
                            static_cast<uint8_t>(pick(0, 255))};
            for (auto& c : cells) c = pick(0, 3) ? fill : Cell{};
            vcPutCells(w, pick(-1, w->page_rows), pick(-5, w->page_cols), cells.data(),
                       static_cast<int>(cells.size()));
            what = "cells";
        } else if (op == 13 && !w->objects.empty()) {
            // A lower form taken up again comes to the front.
            vcSendMsg(w, VC_STARTFORM, 0, 0, 0);
            what = "start form";
        } else if (op == 14 && !w->objects.empty() && w->form_active) {
            static const int keys[] = {'a',          'b',       '1',          '-',
                                       VK_LEFT,      VK_RIGHT,  VK_HOME,      VK_END,
                                       VK_BACKSPACE, VK_DELETE, VK_SHIFT_TAB, VK_TAB};
            vcSetFocus(w, pick(0, static_cast<int>(w->objects.size()) - 1));
            vcDispatch(VcMsg{VC_KEY, w->focused(), keys[pick(0, 11)], 0, 0});
            what = "field key";
        } else if (op == 15) {
            static const int msgs[] = {VC_MOUSE_PRESS, VC_MOUSE_RELEASE, VC_MOUSE_DRAG,
                                       VC_MOUSE_DOUBLE};
            const int row = pick(0, kScreenRows - 1), col = pick(0, kScreenCols - 1);
            VcWindow* at = kit_window_at(row, col);
            VcElement* to = at;
            for (auto& o : at->objects) {
                const int pr = row - at->interior_top() + at->view_row,
                          pc = col - at->interior_left() + at->view_col;
                if (o->contains(pr, pc)) to = o.get();
            }
            vcDispatch(VcMsg{msgs[pick(0, 3)], to, 0, row, col});
            what = "mouse";
        } else if (op == 16) {
            vcWinSuspend(w);
            vcAtSayX(w, pick(0, w->page_rows - 1), pick(0, w->page_cols - 1), "SUSPENDED", 0x4F);
            vcUpdateVIO();
            vcWinResume(w);
            what = "suspend";
        } else if (wins.size() > 6) {
            vcWinClose(w);
            std::erase(wins, w);
            what = "close";
        } else {
            // A message window with a cursor over the current one, as the
            // print selection opens.
            VcWindow* m = vcWinOpenX(pick(3, 10), pick(5, 30), pick(12, 20), pick(40, 70),
                                     vcBorderFromID(pick(0, 1)), "Q", VC_WF_SHADOW | VC_WF_CURSOR,
                                     vcColorFromID(8));
            m->cursor_row = pick(0, 3);
            m->cursor_col = pick(0, 10);
            wins.push_back(m);
            what = "message";
        }
        if (pick(0, 3) == 0) continue;  // several changes between updates
        vcUpdateVIO();
        ScreenBuffer changed = vcScreen();
        kit_mark_dirty();
        vcUpdateVIO();
        ASSERT_EQ(first_difference(changed, vcScreen()), "") << "step " << step << " " << what;
    }
}

}  // namespace
