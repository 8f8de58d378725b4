#pragma once
// The Flight Log window for screen tests, built by the program's own code.
#include <string>

#include "core/flight_state.h"
#include "kit/kit.h"
#include "screens/operations.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "screens/theme.h"

// Opens the help line and the Flight Log window as the program does (DONE's
// operation, with its six buttons). The window is also in `scr.win`.
inline VcWindow* open_flight_log() {
    vcStatOpen(24, 0, 79, nullptr, 0, 0, vcColorFromID(kSchemeStatus));
    cont4(nullptr);
    return scr.win;
}

// Covers the whole page with yellow 'X's, so that a test sees what is blanked.
inline void fill_page(VcWindow* w) {
    for (int r = 0; r < w->page_rows; ++r)
        vcAtSayX(w, r, 0, std::string(static_cast<std::size_t>(w->page_cols), 'X').c_str(), 0x0E);
}

// Undoes open_flight_log for the next test.
inline void close_flight_log() {
    scr.win = nullptr;
}
