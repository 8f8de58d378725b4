#pragma once
// A backend without a terminal, for tests and benchmarks: input comes from a
// queue, the presented screen is kept, bells are counted, time is set by hand.
// When its queue runs dry it answers with a quit event, so event loops end.
#include <deque>

#include "kit/term/backend.h"

class HeadlessBackend : public Backend {
   public:
    void start() override {}
    void stop() override {}
    void present(const ScreenBuffer& s) override {
        screen = s;
        ++presents;
    }
    void invalidate() override {}
    InputEvent wait_event(int timeout_ms) override;
    void bell() override { ++bells; }
    void suspend() override { ++suspends; }
    void resume() override {}
    std::time_t now() override { return clock; }
    int64_t now_ms() override { return ms; }

    void key(int code) { input.push_back({InputEvent::key, code, 0, 0}); }
    void keys(const char* text) {
        while (*text) key(static_cast<unsigned char>(*text++));
    }
    void mouse(int msg, int row, int col) { input.push_back({InputEvent::mouse, msg, row, col}); }
    void click(int row, int col) {
        mouse(1025, row, col);
        mouse(1026, row, col);
    }

    std::deque<InputEvent> input;
    ScreenBuffer screen;
    int bells = 0;
    int presents = 0;
    int suspends = 0;
    std::time_t clock = 0;
    int64_t ms = 0;
};
