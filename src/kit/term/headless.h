#pragma once
// A backend without a terminal, for tests and benchmarks: input comes from a
// queue, the presented screen is kept, bells are counted, time is set by hand.
// When its queues run dry it answers with a quit event, so event loops end.
#include <deque>
#include <functional>

#include "kit/kit.h"
#include "kit/term/backend.h"

class HeadlessBackend : public Backend {
   public:
    void start() override {}
    void stop() override {}
    void present(const ScreenBuffer& s) override {
        screen = s;
        ++presents;
        if (on_present) on_present(s);
    }
    void invalidate() override {}
    InputEvent wait_event(int timeout_ms) override;
    bool input_pending() override;
    void bell() override { ++bells; }
    void suspend() override { ++suspends; }
    void resume() override {}
    int64_t clock_ms() override { return wall_ms; }
    int64_t now_ms() override { return ms; }

    void key(int code) { input.push_back({InputEvent::key, code, 0, 0}); }
    void keys(const char* text) {
        while (*text) key(static_cast<unsigned char>(*text++));
    }
    void mouse(int msg, int row, int col) { input.push_back({InputEvent::mouse, msg, row, col}); }
    void click(int row, int col) {
        mouse(VC_MOUSE_PRESS, row, col);
        mouse(VC_MOUSE_RELEASE, row, col);
    }
    // An event arriving when the wall clock reaches `at_ms`; waits before it
    // move the wall clock on as far as they were asked to wait.
    void at(int64_t at_ms, InputEvent e) { timed.push_back({at_ms, e}); }

    // Taken first, all at once, with no time passing on the wall clock.
    std::deque<InputEvent> input;
    struct Timed {
        int64_t at_ms;
        InputEvent event;
    };
    std::deque<Timed> timed;  // taken once `input` is empty, in order
    ScreenBuffer screen;
    std::function<void(const ScreenBuffer&)> on_present;
    int bells = 0;
    int presents = 0;
    int suspends = 0;
    int64_t wall_ms = 0;
    int64_t ms = 0;
};
