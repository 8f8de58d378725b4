#include "screens/screen_state.h"

ScreenState scr{};

void reset_screen_state(ScreenState& s) {
    s = ScreenState{};
}
