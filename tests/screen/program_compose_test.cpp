// The whole planner on the headless backend, driven by fixed-seed streams of
// keys, clicks and moves over its windows, dialogs and scroll bars: whenever
// it waits with no input pending, the screen it last presented must be the
// one a composition of every cell from scratch gives. The kit composes only
// damaged cells and the log is laid only where it changed, so a change that
// forgets its damage shows here as a difference, at the event that left it.
//
// CORVALO_COMPOSE_SEED (default 1) and CORVALO_COMPOSE_RUNS (default 4)
// choose a longer run.
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "kit/internal.h"
#include "platform/speaker.h"
#include "screens/print_window.h"
#include "screens/screens.h"
#include "support/kit_fixture.h"
#include "support/scratch_dir.h"

namespace {

// A composition of every cell, leaving the kit's buffer and damage as they were.
ScreenBuffer whole_composition() {
    KitState& k = kit();
    const ScreenBuffer kept = k.screen;
    const auto lo = k.damage_lo, hi = k.damage_hi;
    const bool dirty = k.dirty;
    kit_mark_dirty();
    kit_compose();
    ScreenBuffer whole = k.screen;
    k.screen = kept;
    k.damage_lo = lo;
    k.damage_hi = hi;
    k.dirty = dirty;
    return whole;
}

std::string describe(const Cell& c) {
    return "'" + std::string(1, static_cast<char>(c.ch)) + "' " + std::to_string(c.attr);
}

std::string first_difference(const ScreenBuffer& shown, const ScreenBuffer& whole) {
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c)
            if (!(shown.at(r, c) == whole.at(r, c)))
                return "row " + std::to_string(r) + " col " + std::to_string(c) + " shows " +
                       describe(shown.at(r, c)) + ", not " + describe(whole.at(r, c));
    if (shown.cursor_visible != whole.cursor_visible ||
        (shown.cursor_visible &&
         (shown.cursor_row != whole.cursor_row || shown.cursor_col != whole.cursor_col)))
        return "the cursor";
    return "";
}

// Compares at every wait that no input is pending for; keeps the first difference.
class CheckingBackend : public HeadlessBackend {
   public:
    InputEvent wait_event(int timeout_ms) override {
        const bool idle = input.empty() && (timed.empty() || timed.front().at_ms > wall_ms);
        if (idle && presents > 0 && failure.empty()) {
            const std::string diff = first_difference(screen, whole_composition());
            if (!diff.empty()) failure = "before event " + std::to_string(taken) + ": " + diff;
        }
        if (input.empty() && !timed.empty()) ++taken;
        return HeadlessBackend::wait_event(timeout_ms);
    }
    std::string failure;
    int taken = 0;
};

struct Spot {
    int row, col;
};
// Where the three windows and the dialogs have their lists, fields, buttons
// and scroll bars, and the title, clock and help lines.
constexpr Spot kSpots[] = {
    {19, 34}, {19, 44}, {21, 44}, {13, 50}, {13, 42}, {5, 10}, {8, 10},  {11, 26}, {4, 26},
    {5, 30},  {6, 36},  {7, 42},  {8, 47},  {9, 53},  {15, 6}, {18, 6},  {16, 19}, {19, 19},
    {3, 9},   {3, 17},  {3, 25},  {3, 34},  {6, 10},  {6, 40}, {6, 44},  {6, 49},  {6, 54},
    {8, 40},  {8, 44},  {10, 40}, {12, 40}, {2, 4},   {2, 12}, {2, 20},  {2, 28},  {4, 12},
    {4, 25},  {22, 79}, {2, 79},  {10, 79}, {23, 78}, {23, 1}, {23, 40}, {0, 38},  {24, 10},
};

constexpr int kKeys[] = {VK_TAB,    VK_SHIFT_TAB, VK_ENTER, VK_UP,   VK_DOWN, VK_LEFT,
                         VK_RIGHT,  VK_PGUP,      VK_PGDN,  VK_HOME, VK_END,  VK_BACKSPACE,
                         VK_DELETE, '1',          '2',      '5',     '0',     '-',
                         'y',       'n',          'f',      'q',     'a',     'K'};

// Queues a run: a route that calculates, then `events` random ones, some
// arriving together (a burst is composed once), some a second or more apart
// (the clock ticks).
void queue_run(CheckingBackend& b, unsigned seed, int events) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int64_t at = 1000;
    auto event = [&](InputEvent e) { b.at(at, e); };
    auto key = [&](int code) {
        at += 100;
        event({InputEvent::key, code, 0, 0});
    };
    auto click = [&](int row, int col, int64_t hold) {
        event({InputEvent::mouse, VC_MOUSE_PRESS, row, col});
        at += hold;
        event({InputEvent::mouse, VC_MOUSE_RELEASE, row, col});
    };
    for (int i = 0; i < 9; ++i) key(VK_TAB);
    for (const char* t = "KJOT"; *t; ++t) key(*t);
    click(19, 44, 10);  // Continue
    // The route, field to field with TAB (character 9 is VK_TAB).
    for (const char* t = "\tA\t90\t45\t270\t15\tB\t310\t60\t270\t15\tC\t340\t55\t270\t20"; *t; ++t)
        key(*t);
    click(3, 9, 10);   // DONE
    click(2, 28, 10);  // CALC
    for (int i = 0; i < events; ++i) {
        at += pick(0, 3) == 0 ? 0 : pick(1, 1500);
        const int kind = pick(0, 9);
        if (kind < 6) {
            const int code =
                pick(0, 360) == 0 ? VK_ESC : kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)];
            event({InputEvent::key, code, 0, 0});
            continue;
        }
        const Spot s = kSpots[pick(0, static_cast<int>(std::size(kSpots)) - 1)];
        const int row = s.row + pick(-1, 1), col = s.col + pick(-1, 1);
        if (kind < 9) {
            click(row, col, pick(0, 1) * 50);
        } else {
            const int msgs[] = {VC_MOUSE_PRESS, VC_MOUSE_RELEASE, VC_MOUSE_MOVE};
            event({InputEvent::mouse, msgs[pick(0, 2)], row, col});
        }
    }
}

TEST(ProgramCompose, EveryWaitShowsWhatAWholeCompositionGives) {
    ScratchDir dir(ScratchDir::Cwd::enter, CORVALO_RUN_DIR);
    ASSERT_EQ(dir.error(), "");
    // Children that end at once, printers that are files.
    setenv("COMSPEC", "/bin/true", 1);
    setenv("CORVALO_LPT1", "lpt1.txt", 1);
    setenv("CORVALO_LPT2", "lpt2.txt", 1);
    platform::speaker_set_wait_ms(0);
    const char* seed_env = std::getenv("CORVALO_COMPOSE_SEED");
    const char* runs_env = std::getenv("CORVALO_COMPOSE_RUNS");
    const unsigned first_seed = seed_env ? static_cast<unsigned>(std::atoi(seed_env)) : 1;
    const int runs = runs_env ? std::atoi(runs_env) : 4;
    for (int run = 0; run < runs; ++run) {
        const unsigned seed = first_seed + static_cast<unsigned>(run);
        CheckingBackend backend;
        vcSetBackend(&backend);
        queue_run(backend, seed, 3000);
        // Exit or ESC ends the planner; the rest of the events go to a new one.
        while (!backend.timed.empty() && backend.failure.empty()) run_talvern();
        vcSetBackend(nullptr);
        EXPECT_EQ(backend.failure, "") << "seed " << seed;
    }
    platform::speaker_set_wait_ms(-1);
    unsetenv("COMSPEC");
    unsetenv("CORVALO_LPT1");
    unsetenv("CORVALO_LPT2");
}

}  // namespace
