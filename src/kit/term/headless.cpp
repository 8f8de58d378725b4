#include "kit/term/headless.h"

InputEvent HeadlessBackend::wait_event(int /*timeout_ms*/) {
    if (input.empty()) return {InputEvent::quit, 0, 0, 0};
    InputEvent e = input.front();
    input.pop_front();
    // Each event counts as a little time passing, so two clicks in a row at
    // the same place make a double click only when queued as one.
    ms += 1000;
    return e;
}
