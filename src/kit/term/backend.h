#pragma once
// The display and input adapter under the kit: it shows a composed screen
// buffer and turns the terminal's bytes into input events.
#include <cstdint>

#include "kit/cell.h"

struct InputEvent {
    enum Kind { none, key, mouse, quit, redraw } kind = none;
    int code = 0;  // key code, or the mouse message number
    int row = 0, col = 0;
};

class Backend {
   public:
    virtual ~Backend() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Shows `screen`; only what changed since the last call needs sending.
    virtual void present(const ScreenBuffer& screen) = 0;
    // Forgets what the display shows, so the next present repaints it all.
    virtual void invalidate() = 0;
    // Waits up to `timeout_ms` (-1: no limit) for one input event.
    virtual InputEvent wait_event(int timeout_ms) = 0;
    // Whether an input event can be had without waiting.
    virtual bool input_pending() = 0;
    virtual void bell() = 0;
    // Hands the terminal to a child program and takes it back.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Wall-clock time in milliseconds since the epoch: the clock that the
    // kit both shows and wakes by.
    virtual int64_t clock_ms() = 0;
    // Milliseconds of a monotonic clock, for double-click timing.
    virtual int64_t now_ms() = 0;
};
