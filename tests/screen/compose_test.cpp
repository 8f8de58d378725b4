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
    const char* entries[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF"};
    const int flag_sets[] = {0, VC_WF_SHADOW, VC_WF_VSCROLL | VC_WF_HSCROLL | VC_WF_SHADOW,
                             VC_WF_CURSOR, VC_WF_VSCROLL};
    VcWindow* clock = vcWinOpenX(0, 35, 0, 42, vcBorderFromID(0), nullptr, 0, vcColorFromID(1));
    vcClock(clock, 0, 0, 0x5E);
    VcWindow* help = vcStatOpen(24, 0, 79, nullptr, 0, 0, vcColorFromID(3));

    for (int step = 0; step < 4000; ++step) {
        int op = pick(0, 11);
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
                vcStartForm(n, nullptr);
            }
            wins.push_back(n);
            what = "open";
        } else if (op <= 3) {
            std::string text(static_cast<std::size_t>(pick(1, 30)),
                             static_cast<char>(pick('A', 'Z')));
            vcAtSayX(w, pick(-1, w->page_rows), pick(-5, w->page_cols), text.c_str(),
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
            vcStatSay(help, pick(0, 1) ? "help" : "a longer help text", 0x1F);
            what = "status";
        } else if (op == 10) {
            if (pick(0, 1))
                vcCurHide();
            else
                vcCurShow();
            what = "cursor";
        } else {
            vcWinRefresh(w);
            what = "refresh";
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
