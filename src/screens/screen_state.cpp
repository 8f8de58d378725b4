#include "screens/screen_state.h"

ScreenState scr{};
FlightState fs;

void reset_screen_state(ScreenState& s) {
    s = ScreenState{};
}
