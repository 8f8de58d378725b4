// Status lines (the help line among them) and the clock.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "kit/internal.h"

VcWindow* vcStatOpen(int row, int left, int right, const char*, int, int, const VcScheme* scheme) {
    VcWindow* w = vcWinOpenX(row, left, row, right, kit_border(&VcTheme::no_border), nullptr, 0,
                             scheme ? scheme : kit_scheme(&VcTheme::status_scheme));
    kit().help = w;
    return w;
}

int vcStatSay(VcWindow* st, const char* text, uint8_t attr) {
    if (!st) return -1;
    for (int c = 0; c < st->page_cols; ++c) st->cell(0, c) = Cell{' ', attr};
    kit_damage_page(st, 0, 0, st->page_cols - 1);
    vcAtSayX(st, 0, 0, text, attr);
    return 0;
}

int vcStatSay(const char* text, uint8_t attr) {
    return vcStatSay(kit().help, text, attr);
}

int vcClock(VcWindow* win, int row, int col, uint8_t attr) {
    KitState& k = kit();
    k.clock_win = win;
    k.clock_row = row;
    k.clock_col = col;
    k.clock_attr = attr;
    k.clock_shown = -1;
    vcClockLoop();
    return 0;
}

// Shows the second of the backend's clock that has begun; the event loop
// wakes as each one begins, by the same clock. The next second of the same
// minute only moves the seconds' digits, so the time zone is asked once a
// minute (and at any other step), as its offsets change on whole minutes.
void vcClockLoop() {
    KitState& k = kit();
    if (!k.clock_win || !k.backend) return;
    int64_t second = kit_second(k.backend->clock_ms());
    if (second == k.clock_shown) return;
    char* text = k.clock_text;
    const bool next_in_minute =
        second == k.clock_shown + 1 && second % 60 != 0 && !(text[6] == '5' && text[7] == '9');
    k.clock_shown = second;
    if (next_in_minute) {
        if (text[7] == '9') {
            text[7] = '0';
            ++text[6];
        } else {
            ++text[7];
        }
    } else {
        std::time_t now = static_cast<std::time_t>(second);
        std::tm tm{};
        localtime_r(&now, &tm);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour % 100, tm.tm_min % 100,
                      tm.tm_sec % 100);
        std::memcpy(text, buf, sizeof k.clock_text - 1);
    }
    vcAtSayX(k.clock_win, k.clock_row, k.clock_col, text, k.clock_attr);
}

int vcSetIdle(VcIdleFn fn) {
    kit().idle = fn;
    return 0;
}
