// The least a curses program must do to show the planner's frame: the yardstick for its start-up
// time. Same screen, same colours, same terminal set-up; no windows, no event queue.
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <ctime>

namespace {

// PC attribute colours to curses ones: blue and red swap places.
short curses_colour(int pc) {
    return static_cast<short>((pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2));
}

short pair_for(int attr) {
    static short pairs[256];
    static short next = 1;
    if (!pairs[attr]) {
        init_pair(next, curses_colour(attr & 15), curses_colour((attr >> 4) & 7));
        pairs[attr] = next++;
    }
    return pairs[attr];
}

void put(int row, int col, const wchar_t* text, int attr) {
    short pair = pair_for(attr);
    for (; *text; ++text, ++col) {
        wchar_t s[2] = {*text, 0};
        cchar_t c;
        setcchar(&c, s, 0, pair, nullptr);
        mvadd_wchnstr(row, col, &c, 1);
    }
}

void fill(int top, int left, int bottom, int right, wchar_t ch, int attr) {
    wchar_t s[2] = {ch, 0};
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) put(r, c, s, attr);
}

void paint_clock() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    wchar_t buf[16];
    swprintf(buf, 16, L"%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    put(0, 35, buf, 0x5E);
}

void paint_frame() {
    fill(1, 0, 23, 79, L'\u2590', 0x17);
    fill(0, 0, 0, 79, L' ', 0x5E);
    put(0, 0, L"Corvalo V1.2", 0x5E);
    put(0, 50, L"ESC=Quit", 0x5E);
    put(0, 61, L"TAB=Select Fields", 0x5E);
    paint_clock();
    fill(24, 0, 24, 79, L' ', 0x1F);
    // Window rows 1..22, columns 3..59, with its shadow one row down and two columns right.
    fill(2, 60, 23, 61, L'\u2590', 0x08);
    fill(23, 5, 23, 61, L'\u2590', 0x08);
    fill(2, 4, 21, 58, L' ', 0x1B);
    fill(1, 4, 1, 58, L'\u2500', 0x1B);
    fill(22, 4, 22, 58, L'\u2500', 0x1B);
    fill(2, 3, 21, 3, L'\u2502', 0x1B);
    fill(2, 59, 21, 59, L'\u2502', 0x1B);
    put(1, 3, L"\u250C", 0x1B);
    put(1, 59, L"\u2510", 0x1B);
    put(22, 3, L"\u2514", 0x1B);
    put(22, 59, L"\u2518", 0x1B);
    put(1, 22, L" Performance Data ", 0x1F);
}

volatile std::sig_atomic_t g_quit = 0;

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    start_color();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    std::signal(SIGTERM, [](int) { g_quit = 1; });
    putp("\033[?1003h");

    paint_frame();
    refresh();
    std::time_t shown = std::time(nullptr);
    while (!g_quit) {
        // Sleep until input or just past the next whole second.
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        pollfd p{STDIN_FILENO, POLLIN, 0};
        poll(&p, 1, 1000 - static_cast<int>(ts.tv_nsec / 1000000) + 1);
        for (int ch; (ch = getch()) != ERR;)
            if (ch == 27) g_quit = 1;
        if (std::time(nullptr) != shown) {
            shown = std::time(nullptr);
            paint_clock();
            refresh();
        }
    }
    putp("\033[?1003l");
    endwin();
    return 0;
}
