#pragma once
// What the screens keep between calls: the window in use, the worksheet's
// entry fields and whether the Flight Log is hidden, and the flight plan the
// forms are bound to. One instance of each lives for the whole run; the
// flight plan holds no handle of the kit.
#include <cstdint>

#include "core/flight_state.h"
#include "kit/kit.h"

struct ScreenState {
    // The window last opened or recalled; the log is drawn into the Flight
    // Log window held here.
    VcWindow* win;
    // The worksheet rows' fields: segment name, course, distance, wind
    // direction, wind speed.
    VcObject* obj1[kSegments];
    VcObject* obj2[kSegments];
    VcObject* obj3[kSegments];
    VcObject* obj4[kSegments];
    VcObject* obj5[kSegments];
    // 1 while the Flight Log window exists and is hidden, else 0.
    int16_t HideDisplayWinCounter;
};

// The screens' record of the program.
extern ScreenState scr;

// The flight plan as the forms show it (their fields are bound to it) and
// the last calculation left it.
extern FlightState fs;

// Forgets every handle: no window in use, no worksheet built.
void reset_screen_state(ScreenState& s);
