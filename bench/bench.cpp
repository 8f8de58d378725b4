// Measures the planner on a pseudo-terminal read by libvterm:
//   (a) start to first complete frame, against the minimal curses program, as a ratio;
//   (b) CPU used while idle;
//   (c) bytes written to the terminal for one clock tick.
// Usage: corvalo_bench RUN_DIR MIN_NCURSES [--runs N] [--idle-seconds S] [--ticks N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Program {
    const char* name;
    std::vector<std::string> argv;
    std::string cwd;
};

bool frame_complete(const Terminal& t) {
    std::string clock = t.text(0, 35, 8);
    bool clock_ok = clock.size() == 8 && clock[2] == ':' && clock[5] == ':';
    return t.text(0, 0, 12) == "Corvalo V1.2" && clock_ok && t.cell_char(22, 59) == U'┘';
}

std::unique_ptr<Terminal> start(const Program& p) {
    Options opt;
    opt.cwd = p.cwd;
    return std::make_unique<Terminal>(p.argv, opt);
}

bool fail(const char* what, const Program& p, const Terminal& t) {
    std::fprintf(stderr, "%s: %s (%s)\n%s", p.name, what, t.error().c_str(),
                 t.screen_text().c_str());
    return false;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// utime + stime of a process, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');  // the command name may hold blanks
    if (close == std::string::npos) return -1;
    std::istringstream rest(all.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string s; rest >> s;) fields.push_back(s);
    if (fields.size() < 13) return -1;
    // Fields 14 and 15 of the file; the state (field 3) is fields[0] here.
    double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Time on the CPU in seconds from the scheduler's nanosecond count; -1 where the kernel has none.
double sched_seconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = -1;
    return f >> ns ? ns / 1e9 : -1;
}

bool startup(const Program& talvern, const Program& minimal, int runs) {
    std::vector<double> times[2];
    const Program* progs[2] = {&talvern, &minimal};
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 2; ++k) {  // alternate, so that drift hits both alike
            auto t0 = Clock::now();
            auto t = start(*progs[k]);
            if (!t->wait_until([&] { return frame_complete(*t); }, 10s))
                return fail("no complete frame", *progs[k], *t);
            times[k].push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    double a = median(times[0]), b = median(times[1]);
    std::printf("(a) start to first complete frame, median of %d runs:\n", runs);
    std::printf("    talvern      %8.2f ms  (min %.2f, max %.2f)\n", a,
                *std::min_element(times[0].begin(), times[0].end()),
                *std::max_element(times[0].begin(), times[0].end()));
    std::printf("    min_ncurses  %8.2f ms  (min %.2f, max %.2f)\n", b,
                *std::min_element(times[1].begin(), times[1].end()),
                *std::max_element(times[1].begin(), times[1].end()));
    std::printf("    ratio talvern / min_ncurses: %.2f\n", b > 0 ? a / b : 0.0);
    return true;
}

bool idle_cpu(const Program& p, int seconds) {
    auto t = start(p);
    if (!t->wait_until([&] { return frame_complete(*t); }, 10s))
        return fail("no complete frame", p, *t);
    t->settle();
    double c0 = cpu_seconds(t->pid()), s0 = sched_seconds(t->pid());
    auto w0 = Clock::now();
    t->pump_for(std::chrono::seconds(seconds));
    double c1 = cpu_seconds(t->pid()), s1 = sched_seconds(t->pid());
    double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    if (c0 < 0 || c1 < 0) return fail("cannot read /proc/<pid>/stat", p, *t);
    std::printf(
        "    %-12s utime+stime %4.0f ms in %.1f s (%.3f %% of one core; counted in %.0f ms "
        "steps)",
        p.name, (c1 - c0) * 1000, wall, (c1 - c0) / wall * 100,
        1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
    if (s0 >= 0 && s1 >= 0) std::printf("; scheduler: %.3f ms", (s1 - s0) * 1000);
    std::printf("\n");
    return true;
}

bool tick_bytes(const Program& p, int ticks) {
    auto t = start(p);
    if (!t->wait_until([&] { return frame_complete(*t); }, 10s))
        return fail("no complete frame", p, *t);
    t->settle();
    auto clock = [&] { return t->text(0, 35, 8); };
    std::string shown = clock();
    auto next_tick = [&] {
        bool ok = t->wait_until([&] { return clock() != shown; }, 3s);
        shown = clock();
        return ok;
    };
    if (!next_tick()) return fail("the clock does not advance", p, *t);
    std::vector<double> sizes;
    for (int i = 0; i < ticks; ++i) {
        size_t before = t->bytes_read();
        if (!next_tick()) return fail("the clock stopped", p, *t);
        sizes.push_back(static_cast<double>(t->bytes_read() - before));
    }
    std::printf("    %-12s median %.0f bytes per tick (", p.name, median(sizes));
    for (size_t i = 0; i < sizes.size(); ++i) std::printf("%s%.0f", i ? " " : "", sizes[i]);
    std::printf(")\n");
    return true;
}

int arg_value(int argc, char** argv, const char* name, int fallback) {
    for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s RUN_DIR MIN_NCURSES [--runs N] [--idle-seconds S] [--ticks N]\n",
                     argv[0]);
        return 2;
    }
    // One scratch copy for every run, made before any timing starts.
    ScratchDir scratch(ScratchDir::Cwd::stay, argv[1]);
    if (!scratch.error().empty()) {
        std::fprintf(stderr, "%s\n", scratch.error().c_str());
        return 1;
    }
    Program talvern{"talvern", {"./talvern"}, scratch.path()};
    Program minimal{"min_ncurses", {std::filesystem::absolute(argv[2]).string()}, scratch.path()};
    int runs = arg_value(argc, argv, "--runs", 20);
    int idle = arg_value(argc, argv, "--idle-seconds", 10);
    int ticks = arg_value(argc, argv, "--ticks", 5);

    bool ok = startup(talvern, minimal, runs);
    std::printf("(b) CPU while idle for %d s:\n", idle);
    ok = idle_cpu(talvern, idle) && ok;
    ok = idle_cpu(minimal, idle) && ok;
    std::printf("(c) bytes written to the terminal per clock tick, %d ticks:\n", ticks);
    ok = tick_bytes(talvern, ticks) && ok;
    ok = tick_bytes(minimal, ticks) && ok;
    return ok ? 0 : 1;
}
