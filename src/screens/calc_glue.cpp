// The calculation's help-line message and its log drawing, as the screens
// provide them (the dialogs live in dialogs.cpp, the diskette check in trip).
#include "core/calc_hooks.h"
#include "core/log_view.h"
#include "kit/kit.h"

void calc_status_error(const char* msg) {
    vcStatSay(msg, 0x9F);
    vcUpdateVIO();
}

void draw_flight_log() {
    draw_log_view();
}
