#include "core/flight_state.h"
#include "screens/screens.h"

int ClearOldData() {
    VcWindow* w = fs.win;
    if (!w) return 0;
    auto blanks = [w](int row, int col, int count, uint8_t attr) {
        for (int c = col; c < col + count && c < w->page_cols; ++c)
            if (w->on_page(row, c)) w->cell(row, c) = Cell{' ', attr};
    };
    blanks(0, 36, 28, 0x00);  // "Default Climb Out Data Used!"
    blanks(1, 36, 25, 0x00);  // "Default Cruise Data Used!"
    for (int r = 3; r <= 47; ++r) blanks(r, 0, w->page_cols, 0x07);
    vcWinRefresh(w);
    return 0;
}
