#pragma once
// The program's screens: the three form windows, their shared event filter
// and the small operations every screen uses.
#include <cstdint>

#include "kit/kit.h"

// Window identifiers of the three form windows.
constexpr int kPerformanceWin = 101;
constexpr int kNavigationWin = 102;
constexpr int kFlightLogWin = 103;

// The form windows' filter: ESC quits, a click outside the current window rings the bell.
int winfilter(int msg, VcElement* to, int32_t p1, int32_t p2, int32_t p3);
int myEnd(VcObject* obj);  // Exit: ends the form and the program
// Fills the whole page of `win` with `ch` in `attr`.
int vcFillWinBg(VcWindow* win, uint8_t ch, uint8_t attr);

// The Flight Log window (in `scr.win`): blanks its log area (the two notices
// and rows 3 to 47), and paints the log of `fs` into it.
int ClearOldData();
void draw_flight_log();
// Puts an error on the help line and brings the screen up to date.
void calc_status_error(const char* msg);

// Paints the frame (background, title line, clock, help line) and creates the
// Performance Data window with its form.
void open_main_screen();
// The whole program: start, event loop, end.
int run_talvern();
