// The text cursor, the mouse pointer and the bell, as the screens ask for them.
#include "kit/internal.h"

int vcCurHide() {
    ++kit().cursor_hidden;
    kit().dirty = true;
    return 0;
}

int vcCurShow() {
    if (kit().cursor_hidden > 0) --kit().cursor_hidden;
    kit().dirty = true;
    return 0;
}

int vcMouHide() {
    return 0;
}

int vcMouShow() {
    return 0;
}

int vcMouSetCapture(VcWindow* win, int) {
    kit().capture = win;
    return 0;
}

int vcBell() {
    if (kit().backend) kit().backend->bell();
    return 0;
}
