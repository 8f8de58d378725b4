#include "kit/term/headless.h"

InputEvent HeadlessBackend::wait_event(int timeout_ms) {
    if (!input.empty()) {
        InputEvent e = input.front();
        input.pop_front();
        // Each event counts as a little time passing, so two clicks in a row at
        // the same place make a double click only when queued as one.
        ms += 1000;
        return e;
    }
    if (timed.empty()) return {InputEvent::quit, 0, 0, 0};
    Timed next = timed.front();
    if (timeout_ms >= 0 && next.at_ms > wall_ms + timeout_ms) {
        wall_ms += timeout_ms;
        ms += timeout_ms;
        return {};
    }
    timed.pop_front();
    if (next.at_ms > wall_ms) {
        ms += next.at_ms - wall_ms;
        wall_ms = next.at_ms;
    }
    return next.event;
}

bool HeadlessBackend::input_pending() {
    return !input.empty() || (!timed.empty() && timed.front().at_ms <= wall_ms);
}
