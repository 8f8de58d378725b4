// Input that arrives all at once (a paste, a fast typist, a press with its
// release) against the same input arriving event by event, each shown before
// the next comes: the planner must end in the same state either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/term/headless.h"
#include "platform/speaker.h"
#include "screens/screens.h"
#include "support/kit_fixture.h"
#include "support/scratch_dir.h"

namespace {

InputEvent key_event(int code) {
    return {InputEvent::key, code, 0, 0};
}
InputEvent mouse_event(int msg, int row, int col) {
    return {InputEvent::mouse, msg, row, col};
}

struct Script {
    std::vector<InputEvent> events;
    Script& keys(const char* text) {
        while (*text) events.push_back(key_event(static_cast<unsigned char>(*text++)));
        return *this;
    }
    Script& key(int code, int times = 1) {
        for (int i = 0; i < times; ++i) events.push_back(key_event(code));
        return *this;
    }
    Script& click(int row, int col) {
        events.push_back(mouse_event(VC_MOUSE_PRESS, row, col));
        events.push_back(mouse_event(VC_MOUSE_RELEASE, row, col));
        return *this;
    }
};

// Every window and dialog of a flight: the lists by key and by mouse, a text
// field typed past its end (four bells), the worksheet, CALC, the PRINT window
// opened and left, a click outside the window (two bells), Save Trip and its
// notice, NAV back to the worksheet to change a distance, DONE, CALC again, a
// page down by the scroll bar, and an error dialog closed by the key after it.
Script flight() {
    Script s;
    s.click(5, 10);                              // CESSNA 172
    s.key(VK_TAB).key(VK_HOME).key(VK_DOWN, 4);  // 2400 rpm
    s.key(VK_TAB).key(VK_HOME);                  // no manifold pressure
    s.key(VK_TAB).key(VK_HOME).key(VK_DOWN, 3);  // 5000 ft
    s.key(VK_TAB).key(VK_HOME).key(VK_DOWN, 8);  // 60 °F
    s.key(VK_TAB).key(VK_HOME).key(VK_DOWN, 6);  // 40 °F
    s.key(VK_TAB).keys("1000").key(VK_TAB).keys("1000");
    s.key(VK_TAB).key(VK_UP);
    s.key(VK_TAB).keys("typeaheadx");  // six characters fit
    s.key(VK_TAB, 3).key(VK_ENTER);    // Continue
    s.key(VK_TAB).keys("KJOT TO DPA").key(VK_TAB).keys("90").key(VK_TAB).keys("40");
    s.key(VK_TAB).keys("90").key(VK_TAB).keys("10").key(VK_TAB);
    s.keys("DPA TO RFD").key(VK_TAB).keys("180").key(VK_TAB).keys("30");
    s.key(VK_TAB).keys("360").key(VK_TAB).keys("20").key(VK_TAB);
    s.key(VK_TAB, 30).key(VK_ENTER);                            // DONE
    s.key(VK_TAB, 3).key(VK_ENTER);                             // CALC
    s.key(VK_SHIFT_TAB).key(VK_ENTER).keys("q").key(VK_ENTER);  // PRINT, and back
    s.click(0, 5);
    s.key(VK_TAB, 2).key(VK_ENTER).keys(" ");  // Save Trip, and its notice
    s.key(VK_SHIFT_TAB, 3).key(VK_ENTER);      // NAV
    s.key(VK_TAB, 3).keys("55");               // the first distance
    s.key(VK_SHIFT_TAB, 6).key(VK_ENTER);      // DONE
    s.key(VK_TAB, 3).key(VK_ENTER);            // CALC
    s.click(20, 79);                           // a page down
    s.key(VK_SHIFT_TAB, 2).key(VK_ENTER);      // NAV
    s.key(VK_TAB, 3).keys("0");                // a distance of 0
    s.key(VK_SHIFT_TAB, 6).key(VK_ENTER);      // DONE
    s.key(VK_TAB, 3).key(VK_ENTER).keys("x");  // CALC: its dialog, closed by the x
    s.key(VK_TAB);
    return s;
}

struct Outcome {
    ScreenBuffer screen;
    int bells = 0;
    std::string trip;
};

std::string file_bytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The planner run on `script`: queued whole, or each event a second after
// the one before, so that the screen is brought up to date between them.
Outcome run(const Script& script, bool apart) {
    ScratchDir dir(ScratchDir::Cwd::enter, CORVALO_RUN_DIR);
    HeadlessBackend backend;
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        if (apart)
            backend.at(1000 * static_cast<int64_t>(i + 1), script.events[i]);
        else
            backend.input.push_back(script.events[i]);
    }
    vcSetBackend(&backend);
    run_talvern();
    vcSetBackend(nullptr);
    Outcome out{backend.screen, backend.bells, file_bytes("TYPEAH")};
    // The clock shows the time each run took.
    for (int c = 35; c < 43; ++c) out.screen.at(0, c) = Cell{};
    return out;
}

std::string rows(const ScreenBuffer& s) {
    std::string out;
    for (int r = 0; r < kScreenRows; ++r) {
        char head[8];
        std::snprintf(head, sizeof head, "%2d|", r);
        out += head;
        for (int c = 0; c < kScreenCols; ++c) {
            const uint8_t ch = s.at(r, c).ch;
            out += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '.';
        }
        out += "|\n";
    }
    return out;
}

TEST(TypeAhead, InputQueuedWholeEndsAsInputArrivingEventByEvent) {
    platform::speaker_set_wait_ms(0);
    const Script script = flight();
    const Outcome apart = run(script, true);
    const Outcome whole = run(script, false);
    platform::speaker_set_wait_ms(-1);

    EXPECT_TRUE(apart.screen.cells == whole.screen.cells) << "event by event:\n"
                                                          << rows(apart.screen) << "queued whole:\n"
                                                          << rows(whole.screen);
    EXPECT_EQ(apart.screen.cursor_visible, whole.screen.cursor_visible);
    EXPECT_EQ(apart.bells, whole.bells);
    EXPECT_EQ(apart.trip, whole.trip);
    // The script went where it was meant to: the flight saved, four bells for the
    // trip name, two for the click outside, the alarm, and the focus on Save Trip.
    EXPECT_EQ(apart.trip.size(), 312u);
    EXPECT_EQ(apart.bells, 7);
    EXPECT_EQ(ScreenView(apart.screen).text(24, 0, 30), "Save Trip segment info to File");
}

}  // namespace
