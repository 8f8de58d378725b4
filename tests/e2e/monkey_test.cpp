// A monkey at the keyboard and the mouse: a fixed-seed stream of random keys
// (Alt keys, function keys, sequences split by a slow link, bursts, terminal
// reports) and clicks all over the three windows and the dialogs. ESC comes
// only at the end. The planner must stay alive and answer, show after its
// updates of changed cells just what a repaint of every cell shows, and end
// with status 0 and the terminal given back.
//
// CORVALO_MONKEY_EVENTS (default 3000) and CORVALO_MONKEY_SEED (default 1989)
// choose the run; tests/e2e/monkey.sh runs a long one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "expect.h"
#include "harness.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return *end == '\0' && n > 0 ? n : fallback;
}

// The sequences a terminal sends for keys that are not characters.
const std::vector<std::string> kKeys = {
    "\t",      "\x1b[Z",  "\r",      "\x7f",    "\x08",      "\x1b[A",    "\x1b[B", "\x1b[C",
    "\x1b[D",  "\x1bOA",  "\x1bOB",  "\x1b[5~", "\x1b[6~",   "\x1b[H",    "\x1b[F", "\x1b[1~",
    "\x1b[4~", "\x1b[3~", "\x1b[2~", "\x1bOM",  "\x1b[1;5A", "\x1b[1;2B",
};
const std::vector<std::string> kFunctionKeys = {
    "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",    "\x1b[15~",  "\x1b[17~", "\x1b[18~",
    "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~",  "\x1b[24~",  "\x1b[[A",  "\x1b[[B",
    "\x1b[[C",  "\x1b[[D",  "\x1b[[E",  "\x1b[1;2P", "\x1b[1;5S",
};
const std::vector<std::string> kReports = {
    "\x1b]11;rgb:0000/0000/0000\x1b\\",
    "\x1b]10;rgb:ffff/ffff/ffff\x07",
    "\x1b[24;80R",
    "\x1b[?1;2c",
    "\x1bP1$r0m\x1b\\",
    "\x1b[I",
    "\x1b[O",
    "\x1b_x\x1b\\",
};
// Control bytes a user may type; Ctrl+C, Ctrl+Z and Ctrl+\ would signal the
// program, and ESC is kept for the end.
const std::string kControls =
    "\x01\x02\x04\x05\x06\x07\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16"
    "\x17\x18\x19\x1d\x1e\x1f";
// The buttons that lead from window to window and into the dialogs (row,
// first column, width on the screen), so that the monkey gets everywhere:
// Continue, Files, System; DONE, NEW, Get Trip, UPpdate Form; the Flight
// Log's NEW, NAV, PRINT, CALC, Save Trip.
struct Button {
    int row, col, width;
};
const std::vector<Button> kButtons = {
    {19, 42, 15}, {13, 49, 8}, {19, 32, 9}, {3, 7, 7},  {3, 15, 7}, {3, 23, 8},
    {3, 32, 12},  {2, 2, 7},   {2, 10, 7},  {2, 18, 7}, {2, 26, 7}, {4, 10, 11},
};
const std::string kPrintable =
    "0123456789012345678901234567890123456789--++  abcdefghijklmnopqrstuvwxyzABCDEFXYZ.,/;'[]=_!@#";

// What the process is doing, for a report of a hang.
std::string process_state(pid_t pid) {
    std::string out;
    for (const char* what : {"stat", "wchan"}) {
        std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/" + what).c_str(), "r");
        if (!f) continue;
        char buf[512] = {};
        std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        out += std::string(what) + ": " + std::string(buf, n) + "\n";
    }
    return out;
}

// The tail of what the program wrote, control bytes spelled out.
std::string escaped(const std::string& bytes) {
    std::string out;
    for (const char byte : bytes.substr(bytes.size() > 600 ? bytes.size() - 600 : 0)) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == 0x1b)
            out += "\\e";
        else if (c < 0x20 || c >= 0x7f)
            out += "\\x" + std::to_string(c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// A cell as the terminal shows it; the cursor's place comes last.
struct ShownCell {
    char32_t ch;
    int attr;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// Every cell, the running clock's as blanks, and the cursor when it shows.
std::vector<ShownCell> shown_cells(const Terminal& t) {
    std::vector<ShownCell> cells;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            cells.push_back(r == 0 && c >= 35 && c <= 42
                                ? ShownCell{U' ', 0}
                                : ShownCell{t.cell_char(r, c), t.attr(r, c)});
    int row = -1, col = -1;
    if (t.cursor_visible()) t.cursor_pos(&row, &col);
    cells.push_back({static_cast<char32_t>(row + 1), col});
    return cells;
}

std::string first_difference(const std::vector<ShownCell>& a, const std::vector<ShownCell>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!(a[i] == b[i]))
            return i == 25 * 80
                       ? "the cursor"
                       : "row " + std::to_string(i / 80) + " col " + std::to_string(i % 80);
    return "";
}

class Monkey {
   public:
    Monkey(Terminal* t, unsigned seed) : t_(t), gen_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }
    template <typename T>
    const T& one_of(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))];
    }
    char printable() {
        return kPrintable[static_cast<std::size_t>(pick(static_cast<int>(kPrintable.size())))];
    }

    // A cell to click: mostly inside the windows and dialogs, sometimes anywhere.
    void random_cell(int* row, int* col) {
        if (pick(5) == 0) {
            *row = pick(25);
            *col = pick(80);
        } else {
            *row = 2 + pick(21);
            *col = 4 + pick(60);
        }
    }

    // The Exit buttons end the program on purpose; the monkey leaves them be
    // so that it can get deep into the windows.
    bool on_exit_button(int row, int col) {
        for (int c = std::max(0, col - 14); c <= col; ++c) {
            const std::string s = t_->text(row, c, 15);
            if (s == "     Exit      ") return true;
            if (s.compare(0, 6, " Exit ") == 0 && col < c + 6) return true;
        }
        return false;
    }
    bool exit_focused() {
        const std::string help = t_->row_text(24);
        return help.compare(0, 13, " Quit program") == 0 ||
               help.compare(0, 12, "Quit program") == 0;
    }

    void event() {
        const int k = pick(1000);
        if (k < 300) {
            t_->write_raw(std::string(1, printable()));
        } else if (k < 470) {
            const std::string& key = one_of(kKeys);
            if (key == "\r" || key == "\x1bOM") {
                if (exit_focused()) return;
            }
            t_->write_raw(key);
        } else if (k < 530) {
            t_->write_raw(std::string("\x1b") + printable());  // Alt+key
        } else if (k < 570) {
            t_->write_raw(one_of(kFunctionKeys));
        } else if (k < 600) {
            // A key split by a slow link, never between ESC and what follows it
            // longer than the escape delay allows.
            const std::string& key = one_of(kFunctionKeys);
            const std::size_t cut =
                1 + static_cast<std::size_t>(pick(static_cast<int>(key.size()) - 1));
            t_->write_raw(key.substr(0, cut));
            t_->pump_for(milliseconds(5 + pick(60)));
            t_->write_raw(key.substr(cut));
        } else if (k < 640) {
            std::string burst;
            const int n = 5 + pick(40);
            for (int i = 0; i < n; ++i)
                burst += pick(4) == 0 ? one_of(kKeys) : std::string(1, printable());
            if (burst.find('\r') != std::string::npos && exit_focused()) return;
            t_->write_raw(burst);
        } else if (k < 700) {
            const Button& b = one_of(kButtons);
            const int col = b.col + pick(b.width);
            if (on_exit_button(b.row, col)) return;
            t_->click(b.row, col);
        } else if (k < 900) {
            int row = 0, col = 0;
            random_cell(&row, &col);
            if (on_exit_button(row, col)) return;
            if (pick(3) == 0) {
                t_->mouse_press(row, col);
                t_->pump_for(milliseconds(pick(30)));
                t_->mouse_release(row, col);
            } else {
                t_->click(row, col);
            }
        } else if (k < 940) {
            int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
            random_cell(&r0, &c0);
            random_cell(&r1, &c1);
            if (on_exit_button(r0, c0) || on_exit_button(r1, c1)) return;
            if (pick(2) == 0)
                t_->drag(r0, c0, r1, c1);
            else
                t_->mouse_move(r1, c1);
        } else if (k < 965) {
            t_->write_raw(one_of(kReports));
        } else if (k < 995) {
            t_->write_raw(std::string(
                1, kControls[static_cast<std::size_t>(pick(static_cast<int>(kControls.size())))]));
        } else {
            t_->resize(20 + pick(5), 70 + pick(10));
            t_->pump_for(milliseconds(pick(50)));
            t_->resize(25, 80);
        }
    }

   private:
    Terminal* t_;
    std::mt19937 gen_;
};

TEST(Monkey, RandomKeysAndClicksNeitherKillNorHangTheProgram) {
    const long events = env_number("CORVALO_MONKEY_EVENTS", 3000);
    const auto seed = static_cast<unsigned>(env_number("CORVALO_MONKEY_SEED", 1989));
    Options opt;
    // Children and printers that come and go at once; a slower ESC for the split keys.
    opt.env = {{"COMSPEC", "/bin/true"},      {"SHELL", "/bin/true"},
               {"CORVALO_LPT1", "/dev/null"}, {"CORVALO_LPT2", "/dev/null"},
               {"CORVALO_ALARM_MS", "0"},     {"ESCDELAY", "300"}};
    auto t = start_talvern(opt);
    ASSERT_EQ(t->error(), "");
    ASSERT_TRUE(t->wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout))
        << t->screen_text();
    Monkey monkey(t.get(), seed);
    long exits = 0;
    // How often each window or dialog was on the screen when looked at.
    std::vector<std::pair<std::string, int>> seen = {
        {" Performance Data ", 0}, {" Navigational Data ", 0}, {" Flight Log ", 0}, {"Error!", 0},
        {"Warning!", 0},           {"selection ->", 0}};
    // An Exit button reached in spite of the monkey's care: a clean end, then
    // a new session goes on with the rest of the events.
    auto start_again = [&](const ExitStatus& st, long i) {
        EXPECT_TRUE(st.exited && st.code == 0) << "event " << i << ": " << st.describe();
        EXPECT_TRUE(Restored(*t)) << "event " << i
                                  << ", last output: " << escaped(t->recent_output());
        ++exits;
        t = start_talvern(opt);
        monkey = Monkey(t.get(), seed + static_cast<unsigned>(i));
        return t->wait_for_text(24, 0, " select an aircraft for your flight", kDefaultTimeout);
    };
    for (long i = 1; i <= events; ++i) {
        monkey.event();
        if (i % 8 == 0) {
            t->pump_for(1ms);
            const std::string screen = t->screen_text();
            for (auto& [marker, count] : seen)
                if (screen.find(marker) != std::string::npos) ++count;
        }
        if (i % 25 != 0 && i != events) continue;
        if (auto st = t->wait_exit(0ms)) {
            ASSERT_TRUE(start_again(*st, i));
            continue;
        }
        if (i % 250 != 0 && i != events) continue;
        // What the screen shows after the updates of changed cells only, to
        // hold against the repaint of every cell that a resize brings. Longer
        // quiet than the escape delay, so no key is still being decided.
        t->settle(400ms);
        const std::vector<ShownCell> updated = shown_cells(*t);
        const std::string updated_text = t->screen_text();
        // Alive, and answering: a resize is always followed by a repaint (the
        // kernel signals only a change of size).
        std::size_t before = t->bytes_read();
        t->resize(25, 81);
        const bool answered =
            t->wait_until([&] { return t->bytes_read() > before; }, kDefaultTimeout);
        if (!answered) {
            if (auto st = t->wait_exit(kDefaultTimeout)) {  // it was just ending
                ASSERT_TRUE(start_again(*st, i));
                continue;
            }
            FAIL() << "no answer after event " << i << " (seed " << seed << ")\n"
                   << process_state(t->pid()) << t->screen_text();
        }
        before = t->bytes_read();
        t->resize(25, 80);
        if (!t->wait_until([&] { return t->bytes_read() > before; }, kDefaultTimeout)) continue;
        t->settle(400ms);
        if (t->wait_exit(0ms)) continue;  // ended while settling: checked at the next look
        EXPECT_EQ(first_difference(updated, shown_cells(*t)), "")
            << "event " << i << " (seed " << seed << "), updated:\n"
            << updated_text << "repainted:\n"
            << t->screen_text();
    }
    // ESC, once more for each dialog that takes it as its key. PRINT's
    // selection keeps ESC as a character: an emptied line and Enter leave it.
    std::optional<ExitStatus> st;
    for (int tries = 0; tries < 20 && !st; ++tries) {
        t->settle(50ms, 2s);
        if (t->screen_text().find("selection ->") != std::string::npos) {
            t->key(Key::Backspace);
            t->key(Key::Enter);
            t->settle(50ms, 2s);
        }
        t->key(Key::Esc);
        st = t->wait_exit(1s);
    }
    ASSERT_TRUE(st) << "ESC did not end the program\n" << t->screen_text();
    EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
    EXPECT_TRUE(Restored(*t));
    std::printf("monkey: %ld events, seed %u, %ld ends by an Exit button; seen:", events, seed,
                exits);
    for (const auto& [marker, count] : seen) std::printf(" \"%s\" %d", marker.c_str(), count);
    std::printf(" (of %ld looks)\n", events / 8);
}

}  // namespace
}  // namespace e2e
