// Measures the planner against the floor (floor.c) on a pseudo-terminal read by libvterm, and
// prints each measure for both, min, median and max, with the ratio of the medians. Also the
// installed launcher against the packaged planner it starts. bench/README.md says how each one
// is taken.
// Usage: corvalo_bench RUN_DIR FLOOR FROZEN_TIME_SO PACKAGE_ROOT [--runs N] [--pairs N]
//                      [--idle-seconds S] [--ticks N] [--only NAME] [--dumps DIR]
//        corvalo_bench frames RUN_DIR FROZEN_TIME_SO HEADER   (the floor's screens, as C)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/cell.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// 2026-12-22 12:00:00 UTC: where the wall clock stands in the action measures.
constexpr long long kFrozenTime = 1797940800;
constexpr int kScreen = 25 * 80;

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::string cwd;  // the scratch copy of the run directory when empty
    std::vector<std::pair<std::string, std::string>> env;
};

struct Setup {
    std::string dir;        // scratch copy of the run directory
    std::string frozen_so;  // the time shim
    Program talvern, floor;
    // The unpacked Debian package: its planner started directly in a working directory the
    // launcher set up, and its launcher `corvalo` on the same one, there also just after a
    // trip was saved, and on a working directory of its own that each start finds missing.
    Program packaged, launcher, after_save, first_start;
    std::string work, first_work;
    int runs = 11, pairs = 21, idle_seconds = 10, ticks = 10;
};

// plain: as a user runs it; frozen: the wall clock stands still; callgrind: frozen, under
// callgrind; ticking: under callgrind with the clock running.
enum class Mode { plain, frozen, callgrind, ticking };

std::unique_ptr<Terminal> start(const Setup& s, const Program& p, Mode mode,
                                const std::string& cg_out = "") {
    Options opt;
    opt.cwd = p.cwd.empty() ? s.dir : p.cwd;
    opt.env = {{"TZ", "UTC"}, {"CORVALO_ALARM_MS", "0"}};
    opt.env.insert(opt.env.end(), p.env.begin(), p.env.end());
    if (mode == Mode::frozen || mode == Mode::callgrind) {
        opt.env.push_back({"LD_PRELOAD", s.frozen_so});
        opt.env.push_back({"BENCH_FROZEN_TIME", std::to_string(kFrozenTime)});
    }
    std::vector<std::string> argv = p.argv;
    if (mode == Mode::callgrind || mode == Mode::ticking)
        argv.insert(argv.begin(),
                    {"valgrind", "--tool=callgrind", "--quiet", "--callgrind-out-file=" + cg_out});
    return std::make_unique<Terminal>(argv, opt);
}

bool frame_complete(const Terminal& t) {
    std::string clock = t.text(0, 35, 8);
    bool clock_ok = clock.size() == 8 && clock[2] == ':' && clock[5] == ':';
    return t.text(0, 0, 12) == "Corvalo V1.2" && clock_ok && t.cell_char(22, 59) == U'┘';
}

bool wait_frame(Terminal& t, std::chrono::milliseconds timeout = 10s) {
    return t.wait_until([&] { return frame_complete(t); }, timeout);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double lowest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double highest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Time on the CPU in seconds from the scheduler's nanosecond count.
double sched_seconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = -1;
    return f >> ns ? ns / 1e9 : -1;
}

// A line "Key:   value kB" of /proc/<pid>/status.
double status_kb(pid_t pid, const std::string& key) {
    std::istringstream in(slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
    return -1;
}

// Runs a command to its end; its exit status.
int run(const std::vector<std::string>& argv, bool quiet = true) {
    pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- the screens a pilot goes through, as raw bytes, one write each ------------------------

std::string click_at(int row, int col) {  // SGR mouse press and release, 1-based
    std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    return "\033[<0;" + at + "M\033[<0;" + at + "m";
}

struct Step {
    const char* name;  // a measured step has a name
    std::string bytes;
};

// From the start screen to a repeated calculation: both programs get these bursts, one write
// each, and the screen settles between them.
const std::vector<Step>& script() {
    static const std::vector<Step> steps = {
        {"", std::string(6, '\t')},  // to the departure elevation
        {"burst \"1000\"", "1000"},
        {"", std::string(6, '\t') + "\r"},  // Continue
        {"one key (TAB)", "\t"},            // the first segment's name
        {"burst 12-char name", "KJOT TO KTOK"},
        {"", "\t90\t100\t"},
        {"click DONE", click_at(3, 8)},
        {"", "\t\t\t"},         // to CALC
        {"first CALC", "\r"},   // the log is drawn
        {"repeat CALC", "\r"},  // drawn again, the same
    };
    return steps;
}

bool settle(Terminal& t, Mode mode) {
    return mode == Mode::callgrind ? t.settle(1500ms, 60s) : t.settle(200ms, 10s);
}

// Runs the script; `at_step(i, terminal)` runs before step i is sent and (with i = -1 - i)
// after it has settled.
bool run_script(const Setup& s, const Program& p, Mode mode, const std::string& cg_out,
                const std::function<void(int, Terminal&)>& at_step) {
    auto t = start(s, p, mode, cg_out);
    if (!wait_frame(*t, mode == Mode::callgrind ? 60s : 10s) || !settle(*t, mode)) {
        std::fprintf(stderr, "%s: no first frame (%s)\n%s", p.name.c_str(), t->error().c_str(),
                     t->screen_text().c_str());
        return false;
    }
    const auto& steps = script();
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        at_step(i, *t);
        t->write_raw(steps[static_cast<size_t>(i)].bytes);
        settle(*t, mode);
        at_step(-1 - i, *t);
    }
    t->write_raw("\033");
    t->wait_exit(mode == Mode::callgrind ? 30s : 5s);
    return true;
}

// --- capture: the planner's screens, for the floor to show -----------------------------------

struct Captured {
    uint32_t ch[kScreen];
    uint8_t attr[kScreen];
    uint8_t cursor[3];
};

Captured capture(const Terminal& t) {
    Captured c{};
    for (int r = 0; r < 25; ++r)
        for (int col = 0; col < 80; ++col) {
            c.ch[r * 80 + col] = static_cast<uint32_t>(t.cell_char(r, col));
            int a = t.attr(r, col);
            c.attr[r * 80 + col] = static_cast<uint8_t>(a < 0 || a > 255 ? 0x07 : a);
        }
    int row = 0, col = 0;
    t.cursor_pos(&row, &col);
    c.cursor[0] = t.cursor_visible() ? 1 : 0;
    c.cursor[1] = static_cast<uint8_t>(row);
    c.cursor[2] = static_cast<uint8_t>(col);
    return c;
}

// The frames as C for floor.c: cells of a PC character and an attribute byte, as the planner
// keeps them, with the character set's table in Unicode that the planner draws them with.
bool write_frames_header(const std::string& path, const std::vector<Captured>& frames) {
    std::map<char32_t, int> pc;
    for (int b = 255; b >= 0; --b) pc[cp437_to_unicode(static_cast<uint8_t>(b))] = b;
    std::ofstream out(path);
    out << "/* The planner's screens for the floor, written by corvalo_bench frames. */\n"
        << "enum { kFrameCount = " << frames.size() << " };\n"
        << "static const Frame kFrames[kFrameCount] = {\n";
    int unknown = 0;
    for (const auto& f : frames) {
        out << "    {{";
        for (int r = 0; r < 25; ++r) {
            out << "\n        {";
            for (int c = 0; c < 80; ++c) {
                const int i = r * 80 + c;
                auto it = pc.find(f.ch[i]);
                unknown += it == pc.end();
                out << "{" << (it == pc.end() ? int{'?'} : it->second) << "," << int{f.attr[i]}
                    << "},";
            }
            out << "},";
        }
        out << "},\n     " << int{f.cursor[0]} << ", " << int{f.cursor[1]} << ", "
            << int{f.cursor[2]} << "},\n";
    }
    out << "};\nstatic const uint32_t kCp437Unicode[256] = {";
    for (int b = 0; b < 256; ++b)
        out << (b % 8 ? " " : "\n    ")
            << static_cast<unsigned long>(cp437_to_unicode(static_cast<uint8_t>(b))) << ",";
    out << "\n};\n";
    if (unknown)
        std::fprintf(stderr, "warning: %d captured cells are no PC character (shown as ?)\n",
                     unknown);
    return static_cast<bool>(out);
}

bool capture_frames(const Setup& s, const std::string& path) {
    std::vector<Captured> frames;
    bool log_drawn = false;
    bool ok = run_script(s, s.talvern, Mode::frozen, "", [&](int i, Terminal& t) {
        if (i == 0) frames.push_back(capture(t));  // the first screen
        if (i < 0) frames.push_back(capture(t));
        if (i == -9) log_drawn = t.text(5, 2, 7) == "SEGMENT";
    });
    if (!ok) return false;
    if (!log_drawn) std::fprintf(stderr, "warning: the script's CALC drew no log\n");
    return write_frames_header(path, frames);
}

// --- the measures ----------------------------------------------------------------------------

struct Row {
    std::string measure, unit, a_name, b_name;
    std::vector<double> a, b;
};
std::vector<Row> g_rows;

// Equal figures are 1.00 even when both are 0 (a repeated CALC sends no byte).
double ratio(double a, double b) {
    if (b > 0) return a / b;
    return a == b ? 1.0 : std::numeric_limits<double>::infinity();
}

std::string spread(const std::vector<double>& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6g (%.6g..%.6g)", median(v), lowest(v), highest(v));
    return buf;
}

// A measure of `a` against `b` (talvern against the floor unless named otherwise).
void report(const std::string& measure, const std::string& unit, const std::vector<double>& a,
            const std::vector<double>& b, const std::string& a_name = "talvern",
            const std::string& b_name = "floor") {
    g_rows.push_back({measure, unit, a_name, b_name, a, b});
    std::printf("  %-44s %s %s  %s %s %s  ratio %.2f\n", measure.c_str(), a_name.c_str(),
                spread(a).c_str(), b_name.c_str(), spread(b).c_str(), unit.c_str(),
                ratio(median(a), median(b)));
    std::fflush(stdout);
}

double elapsed_ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// What a pilot's Save Trip does to the working directory: a new file renamed over the trip.
void save_trip(const std::string& work) {
    const fs::path trip = fs::path(work) / "KJOT", saving = fs::path(work) / ".KJOT.new";
    std::ofstream(saving, std::ios::binary) << std::string(312, 'T');
    fs::rename(saving, trip);
}

// Each program of every run in turn, so that drift hits all alike: the planner as built and the
// floor, the packaged planner, and the launcher that starts it, with nothing changed, after a
// Save Trip and on a new working directory.
void startup(const Setup& s) {
    const Program* progs[] = {&s.talvern,  &s.floor,      &s.packaged,
                              &s.launcher, &s.after_save, &s.first_start};
    constexpr int kProgs = 6;
    std::vector<double> times[kProgs];
    for (int i = 0; i < s.runs; ++i)
        for (int k = 0; k < kProgs; ++k) {
            const Program& p = *progs[(i + k) % kProgs];
            if (&p == &s.after_save) save_trip(s.work);
            if (&p == &s.first_start) fs::remove_all(s.first_work);
            auto t0 = Clock::now();
            auto t = start(s, p, Mode::plain);
            if (!wait_frame(*t)) std::fprintf(stderr, "%s: no frame\n", p.name.c_str());
            times[(i + k) % kProgs].push_back(elapsed_ms(t0));
            t->write_raw("\033");
            t->wait_exit(5s);
        }
    report("start to the whole first screen", "ms", times[0], times[1]);
    report("start, the packaged planner", "ms", times[2], times[1], "packaged");
    report("start, `corvalo` against the same planner started directly", "ms", times[3], times[2],
           "corvalo", "packaged");
    report("start, `corvalo` after a Save Trip against nothing changed", "ms", times[4], times[3],
           "saved", "corvalo");
    report("start, `corvalo` on a new working directory against a later start", "ms", times[5],
           times[3], "first", "corvalo");
}

void idle_cpu(const Setup& s) {
    std::vector<double> cpu[2];
    const Program* progs[2] = {&s.talvern, &s.floor};
    const int runs = s.pairs;
    // Both run side by side over the same seconds, so a change in the machine's load
    // falls on both alike; which one starts first alternates.
    for (int i = 0; i < runs; ++i) {
        std::unique_ptr<Terminal> t[2];
        for (int j = 0; j < 2; ++j) {
            const int k = (i + j) % 2;
            t[k] = start(s, *progs[k], Mode::plain);
            wait_frame(*t[k]);
            t[k]->settle();
        }
        double s0[2];
        for (int k = 0; k < 2; ++k) s0[k] = sched_seconds(t[k]->pid());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(s.idle_seconds);
        while (std::chrono::steady_clock::now() < end)
            for (auto& term : t) term->pump_for(std::chrono::milliseconds(50));
        for (int k = 0; k < 2; ++k) cpu[k].push_back((sched_seconds(t[k]->pid()) - s0[k]) * 1000);
        for (auto& term : t) {
            term->write_raw("\033");
            term->wait_exit(5s);
        }
    }
    report("CPU while idle, " + std::to_string(s.idle_seconds) + " s (scheduler)", "ms", cpu[0],
           cpu[1]);
}

long long callgrind_total(const std::string& file) {
    std::istringstream in(slurp(file));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            return std::atoll(line.c_str() + line.find(':') + 1);
    return -1;
}

// The newest dump callgrind wrote beside `base`.
std::string last_dump(const std::string& base) {
    std::string best;
    fs::file_time_type when{};
    fs::path dir = fs::path(base).parent_path();
    std::string stem = fs::path(base).filename().string();
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(stem, 0) != 0) continue;
        if (best.empty() || e.last_write_time() >= when) {
            best = e.path().string();
            when = e.last_write_time();
        }
    }
    return best;
}

long long callgrind_between(pid_t pid, const std::string& base, bool zero) {
    std::string p = std::to_string(pid);
    if (zero) return run({"callgrind_control", "-z", p}) == 0 ? 0 : -1;
    if (run({"callgrind_control", "-d", p}) != 0) return -1;
    std::string dump = last_dump(base);
    long long total = callgrind_total(dump);
    if (total < 0) std::fprintf(stderr, "no total in callgrind dump '%s'\n", dump.c_str());
    return total;
}

// Watches the clocks of both terminals until each has changed `ticks` times (or stood 5 s);
// at_tick(k, n) runs when terminal k shows its n-th change (0: the first change, which starts
// the count). The ticks each showed.
std::vector<int> watch_ticks(const std::vector<Terminal*>& t, int ticks,
                             const std::function<void(size_t, int)>& at_tick) {
    std::vector<std::string> shown;
    std::vector<int> seen(t.size(), -1);
    std::vector<Clock::time_point> last(t.size(), Clock::now());
    for (auto* term : t) shown.push_back(term->text(0, 35, 8));
    for (;;) {
        bool done = true;
        for (size_t k = 0; k < t.size(); ++k) {
            if (seen[k] >= ticks) continue;
            if (Clock::now() - last[k] > 5s) {
                std::fprintf(stderr, "the clock stood still\n");
                continue;
            }
            done = false;
            t[k]->pump_for(20ms);
            const std::string now = t[k]->text(0, 35, 8);
            if (now == shown[k]) continue;
            shown[k] = now;
            last[k] = Clock::now();
            at_tick(k, ++seen[k]);
        }
        if (done) break;
    }
    for (int& n : seen) n = std::max(n, 0);
    return seen;
}

// Both programs side by side under callgrind, the clock running, in every pair: counted from a
// tick to the `ticks`-th after it.
void tick_instructions(const Setup& s, const std::string& tmp) {
    std::vector<double> per_tick[2];
    const Program* progs[2] = {&s.talvern, &s.floor};
    for (int i = 0; i < s.pairs; ++i) {
        std::unique_ptr<Terminal> t[2];
        std::string base[2];
        for (int j = 0; j < 2; ++j) {
            const int k = (i + j) % 2;
            char pair[16];
            std::snprintf(pair, sizeof pair, "-%03d", i);
            base[k] = tmp + "/cg-tick-" + progs[k]->name + pair;
            t[k] = start(s, *progs[k], Mode::ticking, base[k]);
        }
        // Settled: quiet for less than the second between two ticks.
        for (auto& term : t) {
            wait_frame(*term, 60s);
            term->settle(500ms, 60s);
        }
        long long ir[2] = {-1, -1};
        const auto seen = watch_ticks({t[0].get(), t[1].get()}, s.ticks, [&](size_t k, int n) {
            if (n == 0) callgrind_between(t[k]->pid(), base[k], true);
            if (n == s.ticks) ir[k] = callgrind_between(t[k]->pid(), base[k], false);
        });
        for (int k = 0; k < 2; ++k) {
            if (seen[static_cast<size_t>(k)] < s.ticks || ir[k] < 0)
                std::fprintf(stderr, "%s: the clock did not advance\n", progs[k]->name.c_str());
            else
                per_tick[k].push_back(static_cast<double>(ir[k]) / s.ticks);
        }
        for (auto& term : t) term->write_raw("\033");
        for (auto& term : t) term->wait_exit(30s);
    }
    report("instructions per clock tick", "Ir", per_tick[0], per_tick[1]);
}

size_t line_count(const std::string& path) {
    std::ifstream in(path);
    size_t n = 0;
    for (std::string l; std::getline(in, l);) ++n;
    return n;
}

// strace -o OUT attached to `pid`; the tracer's pid.
pid_t attach_strace(pid_t pid, const std::string& out) {
    pid_t tracer = fork();
    if (tracer == 0) {
        freopen("/dev/null", "w", stderr);
        execlp("strace", "strace", "-qq", "-o", out.c_str(), "-p", std::to_string(pid).c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    return tracer;
}

void detach_strace(pid_t tracer) {
    kill(tracer, SIGINT);
    waitpid(tracer, nullptr, 0);
}

// Both programs side by side under strace in every pair, counted as the instructions are.
void tick_syscalls(const Setup& s, const std::string& tmp) {
    std::vector<double> per_tick[2];
    const Program* progs[2] = {&s.talvern, &s.floor};
    for (int i = 0; i < s.pairs; ++i) {
        std::unique_ptr<Terminal> t[2];
        std::string out[2];
        pid_t tracer[2];
        for (int j = 0; j < 2; ++j) {
            const int k = (i + j) % 2;
            t[k] = start(s, *progs[k], Mode::plain);
        }
        for (int k = 0; k < 2; ++k) {
            wait_frame(*t[k]);
            t[k]->settle();
            out[k] = tmp + "/strace-" + progs[k]->name;
            tracer[k] = attach_strace(t[k]->pid(), out[k]);
        }
        for (auto& term : t) term->pump_for(300ms);  // attached
        size_t at_start[2] = {0, 0}, at_end[2] = {0, 0};
        const auto seen = watch_ticks({t[0].get(), t[1].get()}, s.ticks, [&](size_t k, int n) {
            if (n == 0) at_start[k] = line_count(out[k]);
            if (n == s.ticks) at_end[k] = line_count(out[k]);
        });
        for (int k = 0; k < 2; ++k) {
            detach_strace(tracer[k]);
            if (seen[static_cast<size_t>(k)] >= s.ticks)
                per_tick[k].push_back(static_cast<double>(at_end[k] - at_start[k]) / s.ticks);
        }
        for (auto& term : t) term->write_raw("\033");
        for (auto& term : t) term->wait_exit(5s);
    }
    report("system calls per clock tick", "calls", per_tick[0], per_tick[1]);
}

// Bytes of the measured steps and the memory after the calculations, then the system calls of
// the measured steps under strace; alternating runs.
void actions(const Setup& s) {
    std::map<std::string, std::vector<double>> bytes[2], calls[2];
    std::vector<double> rss[2];
    const Program* progs[2] = {&s.talvern, &s.floor};
    const int runs = std::max(3, s.runs / 4);
    const auto& steps = script();
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 2; ++k) {
            size_t before = 0;
            run_script(s, *progs[k], Mode::frozen, "", [&](int step, Terminal& t) {
                int n = step < 0 ? -1 - step : step;
                if (step >= 0) before = t.bytes_read();
                if (step < 0 && *steps[static_cast<size_t>(n)].name)
                    bytes[k][steps[static_cast<size_t>(n)].name].push_back(
                        static_cast<double>(t.bytes_read() - before));
                if (step == -static_cast<int>(steps.size()))
                    rss[k].push_back(status_kb(t.pid(), "RssAnon"));
            });
        }
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 2; ++k) {
            const std::string out = s.dir + "/strace-action-" + progs[k]->name;
            pid_t tracer = -1;
            size_t before = 0;
            run_script(s, *progs[k], Mode::frozen, "", [&](int step, Terminal& t) {
                int n = step < 0 ? -1 - step : step;
                if (step == 0) {
                    tracer = attach_strace(t.pid(), out);
                    t.pump_for(300ms);  // attached
                }
                if (step >= 0) before = line_count(out);
                if (step < 0 && *steps[static_cast<size_t>(n)].name) {
                    t.pump_for(100ms);  // strace has written its lines
                    calls[k][steps[static_cast<size_t>(n)].name].push_back(
                        static_cast<double>(line_count(out) - before));
                }
                if (step == -static_cast<int>(steps.size())) detach_strace(tracer);
            });
        }
    for (const auto& [name, v] : bytes[0]) report("bytes, " + name, "bytes", v, bytes[1][name]);
    for (const auto& [name, v] : calls[0])
        report("system calls, " + name, "calls", v, calls[1][name]);
    report("anonymous memory after CALC (RssAnon)", "kB", rss[0], rss[1]);
}

void calc_instructions(const Setup& s, const std::string& tmp) {
    std::vector<double> first[2], repeat[2];
    const Program* progs[2] = {&s.talvern, &s.floor};
    for (int k = 0; k < 2; ++k) {
        std::string base = tmp + "/cg-calc-" + progs[k]->name;
        run_script(s, *progs[k], Mode::callgrind, base, [&](int step, Terminal& t) {
            if (step == 8 || step == 9) callgrind_between(t.pid(), base, true);
            if (step == -9)
                first[k].push_back(static_cast<double>(callgrind_between(t.pid(), base, false)));
            if (step == -10)
                repeat[k].push_back(static_cast<double>(callgrind_between(t.pid(), base, false)));
        });
    }
    report("instructions, first CALC", "Ir", first[0], first[1]);
    report("instructions, repeated CALC", "Ir", repeat[0], repeat[1]);
}

constexpr int kFirstOption = 5;

int arg_value(int argc, char** argv, const char* name, int fallback) {
    for (int i = kFirstOption; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

std::string arg_text(int argc, char** argv, const char* name) {
    for (int i = kFirstOption; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return argv[i + 1];
    return "";
}

// corvalo_bench frames RUN_DIR FROZEN_TIME_SO HEADER: the planner's screens through the script,
// written as C for the floor.
int write_frames(char** argv) {
    ScratchDir scratch(ScratchDir::Cwd::stay, argv[2]);
    if (!scratch.error().empty()) {
        std::fprintf(stderr, "%s\n", scratch.error().c_str());
        return 1;
    }
    Setup s;
    s.dir = scratch.path();
    s.frozen_so = fs::absolute(argv[3]).string();
    s.talvern = {"talvern", {"./talvern"}, "", {}};
    return capture_frames(s, argv[4]) ? 0 : 1;
}

// The launcher's working directory, set up by a first start and started once more, as a user's
// is between two starts.
bool prepare_launcher(const Setup& s) {
    for (int i = 0; i < 2; ++i) {
        auto t = start(s, s.launcher, Mode::plain);
        if (!wait_frame(*t)) {
            std::fprintf(stderr, "corvalo: no first frame (%s)\n%s", t->error().c_str(),
                         t->screen_text().c_str());
            return false;
        }
        t->write_raw("\033");
        t->wait_exit(5s);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "frames") return write_frames(argv);
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s RUN_DIR FLOOR FROZEN_TIME_SO PACKAGE_ROOT [--runs N] [--pairs N] "
                     "[--idle-seconds S] [--ticks N] [--only start|idle|ticks|actions|calc] "
                     "[--dumps DIR]\n"
                     "       %s frames RUN_DIR FROZEN_TIME_SO HEADER\n",
                     argv[0], argv[0]);
        return 2;
    }
    // One scratch copy for every run, made before any timing starts, and the launcher's
    // working directory.
    ScratchDir scratch(ScratchDir::Cwd::stay, argv[1]);
    ScratchDir work(ScratchDir::Cwd::stay), first(ScratchDir::Cwd::stay);
    for (const auto* dir : {&scratch, &work, &first})
        if (!dir->error().empty()) {
            std::fprintf(stderr, "%s\n", dir->error().c_str());
            return 1;
        }
    Setup s;
    s.dir = scratch.path();
    s.frozen_so = fs::absolute(argv[3]).string();
    const std::string package = fs::absolute(argv[4]).string();
    s.talvern = {"talvern", {"./talvern"}, "", {}};
    s.floor = {"floor", {fs::absolute(argv[2]).string()}, "", {}};
    s.packaged = {"packaged", {package + "/usr/libexec/corvalo/talvern"}, work.path(), {}};
    s.launcher = {"corvalo", {package + "/usr/bin/corvalo"}, "", {{"CORVALO_HOME", work.path()}}};
    s.after_save = s.launcher;
    s.after_save.name = "saved";
    s.work = work.path();
    s.first_work = first.path() + "/corvalo";
    s.first_start = {"first", s.launcher.argv, "", {{"CORVALO_HOME", s.first_work}}};
    s.runs = arg_value(argc, argv, "--runs", s.runs);
    s.pairs = arg_value(argc, argv, "--pairs", s.pairs);
    s.idle_seconds = arg_value(argc, argv, "--idle-seconds", s.idle_seconds);
    s.ticks = arg_value(argc, argv, "--ticks", s.ticks);
    std::string only = arg_text(argc, argv, "--only");
    // Where callgrind's dumps go (for callgrind_annotate); the scratch directory by default.
    std::string dumps = arg_text(argc, argv, "--dumps");
    if (dumps.empty()) dumps = s.dir;
    fs::create_directories(dumps);

    std::printf("min, median and max; ratio = of the medians, talvern / floor unless named\n");
    if (only.empty() || only == "start") {
        if (!prepare_launcher(s)) return 1;
        startup(s);
    }
    if (only.empty() || only == "idle") idle_cpu(s);
    if (only.empty() || only == "ticks") {
        tick_instructions(s, dumps);
        tick_syscalls(s, s.dir);
    }
    if (only.empty() || only == "actions") actions(s);
    if (only.empty() || only == "calc") calc_instructions(s, dumps);

    std::printf(
        "\n| measure | measured: median (min..max) | against: median (min..max) | ratio |\n"
        "|---|---|---|---|\n");
    for (const Row& r : g_rows)
        std::printf("| %s | %s %s %s | %s %s %s | %.2f |\n", r.measure.c_str(), r.a_name.c_str(),
                    spread(r.a).c_str(), r.unit.c_str(), r.b_name.c_str(), spread(r.b).c_str(),
                    r.unit.c_str(), ratio(median(r.a), median(r.b)));
    return 0;
}
