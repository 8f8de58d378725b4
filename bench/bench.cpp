// Measures the planner against the floor (floor.c) on a pseudo-terminal read by libvterm, and
// prints each measure for both with the ratio talvern / floor. bench/README.md says how each
// one is taken.
// Usage: corvalo_bench RUN_DIR FLOOR FROZEN_TIME_SO [--runs N] [--idle-seconds S] [--ticks N]
//                      [--only NAME] [--dumps DIR]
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
};

struct Setup {
    std::string dir;        // scratch copy of the run directory
    std::string frozen_so;  // the time shim
    Program talvern, floor;
    int runs = 11, idle_seconds = 30, ticks = 10;
};

// plain: as a user runs it; frozen: the wall clock stands still; callgrind: frozen, under
// callgrind; ticking: under callgrind with the clock running.
enum class Mode { plain, frozen, callgrind, ticking };

std::unique_ptr<Terminal> start(const Setup& s, const Program& p, Mode mode,
                                const std::string& cg_out = "") {
    Options opt;
    opt.cwd = s.dir;
    opt.env = {{"TZ", "UTC"}, {"CORVALO_ALARM_MS", "0"}};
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
        {"", "\t"},                         // the first segment's name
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
    std::string measure, unit;
    double talvern = 0, floor = 0;
};
std::vector<Row> g_rows;

// Equal figures are 1.00 even when both are 0 (a repeated CALC sends no byte).
double ratio(double a, double b) {
    if (b > 0) return a / b;
    return a == b ? 1.0 : std::numeric_limits<double>::infinity();
}

void report(const std::string& measure, const std::string& unit, double a, double b) {
    g_rows.push_back({measure, unit, a, b});
    std::printf("  %-44s talvern %12.2f  floor %12.2f %-6s ratio %.2f\n", measure.c_str(), a, b,
                unit.c_str(), ratio(a, b));
    std::fflush(stdout);
}

void startup(const Setup& s) {
    std::vector<double> times[2];
    const Program* progs[2] = {&s.talvern, &s.floor};
    for (int i = 0; i < s.runs; ++i)
        for (int k = 0; k < 2; ++k) {  // alternate, so that drift hits both alike
            auto t0 = Clock::now();
            auto t = start(s, *progs[k], Mode::plain);
            if (!wait_frame(*t)) std::fprintf(stderr, "%s: no frame\n", progs[k]->name.c_str());
            times[k].push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            t->write_raw("\033");
            t->wait_exit(5s);
        }
    report("start to the whole first screen", "ms", median(times[0]), median(times[1]));
}

void idle_cpu(const Setup& s) {
    std::vector<double> cpu[2];
    const Program* progs[2] = {&s.talvern, &s.floor};
    int runs = std::max(1, s.runs / 5);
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
    report("CPU while idle, " + std::to_string(s.idle_seconds) + " s (scheduler)", "ms",
           median(cpu[0]), median(cpu[1]));
}

// Waits for the clock's text to change; false after 3 s without.
bool next_tick(Terminal& t, std::string& shown, std::chrono::milliseconds timeout = 3s) {
    bool ok = t.wait_until([&] { return t.text(0, 35, 8) != shown; }, timeout);
    shown = t.text(0, 35, 8);
    return ok;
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

void tick_instructions(const Setup& s, const std::string& tmp) {
    double per_tick[2] = {0, 0};
    const Program* progs[2] = {&s.talvern, &s.floor};
    for (int k = 0; k < 2; ++k) {
        std::string base = tmp + "/cg-tick-" + progs[k]->name;
        auto t = start(s, *progs[k], Mode::ticking, base);
        wait_frame(*t, 60s);
        t->settle(1500ms, 60s);
        std::string shown = t->text(0, 35, 8);
        next_tick(*t, shown);
        callgrind_between(t->pid(), base, true);
        int ticks = 0;
        for (int i = 0; i < s.ticks; ++i) ticks += next_tick(*t, shown, 5s) ? 1 : 0;
        long long ir = callgrind_between(t->pid(), base, false);
        if (ticks == 0)
            std::fprintf(stderr, "%s: the clock did not advance\n", progs[k]->name.c_str());
        per_tick[k] = ticks > 0 && ir >= 0 ? static_cast<double>(ir) / ticks : -1;
        t->write_raw("\033");
        t->wait_exit(30s);
    }
    report("instructions per clock tick", "Ir", per_tick[0], per_tick[1]);
}

void tick_syscalls(const Setup& s, const std::string& tmp) {
    double per_tick[2] = {0, 0};
    const Program* progs[2] = {&s.talvern, &s.floor};
    for (int k = 0; k < 2; ++k) {
        auto t = start(s, *progs[k], Mode::plain);
        wait_frame(*t);
        t->settle();
        std::string out = tmp + "/strace-" + progs[k]->name;
        std::string shown = t->text(0, 35, 8);
        next_tick(*t, shown);
        pid_t tracer = fork();
        if (tracer == 0) {
            freopen("/dev/null", "w", stderr);
            execlp("strace", "strace", "-qq", "-o", out.c_str(), "-p",
                   std::to_string(t->pid()).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        t->pump_for(300ms);  // attached
        next_tick(*t, shown);
        // Count from the first tick after attaching to the last one.
        size_t lines_at_start = 0;
        {
            std::istringstream in(slurp(out));
            for (std::string l; std::getline(in, l);) ++lines_at_start;
        }
        int ticks = 0;
        for (int i = 0; i < s.ticks; ++i) ticks += next_tick(*t, shown) ? 1 : 0;
        t->pump_for(100ms);
        kill(tracer, SIGINT);
        waitpid(tracer, nullptr, 0);
        size_t lines = 0;
        std::istringstream in(slurp(out));
        for (std::string l; std::getline(in, l);) ++lines;
        per_tick[k] = ticks ? static_cast<double>(lines - lines_at_start) / ticks : -1;
        t->write_raw("\033");
        t->wait_exit(5s);
    }
    report("system calls per clock tick", "calls", per_tick[0], per_tick[1]);
}

// Bytes of the measured steps and the memory after the calculations, alternating runs.
void actions(const Setup& s) {
    std::map<std::string, std::vector<double>> bytes[2];
    std::vector<double> rss[2];
    const Program* progs[2] = {&s.talvern, &s.floor};
    int runs = std::max(1, s.runs / 4);
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 2; ++k) {
            size_t before = 0;
            run_script(s, *progs[k], Mode::frozen, "", [&](int step, Terminal& t) {
                const auto& steps = script();
                int n = step < 0 ? -1 - step : step;
                if (step >= 0) before = t.bytes_read();
                if (step < 0 && *steps[static_cast<size_t>(n)].name)
                    bytes[k][steps[static_cast<size_t>(n)].name].push_back(
                        static_cast<double>(t.bytes_read() - before));
                if (step == -static_cast<int>(steps.size()))
                    rss[k].push_back(status_kb(t.pid(), "RssAnon"));
            });
        }
    for (const auto& [name, v] : bytes[0])
        report("bytes, " + name, "bytes", median(v), median(bytes[1][name]));
    report("anonymous memory after CALC (RssAnon)", "kB", median(rss[0]), median(rss[1]));
}

void calc_instructions(const Setup& s, const std::string& tmp) {
    double first[2] = {0, 0}, repeat[2] = {0, 0};
    const Program* progs[2] = {&s.talvern, &s.floor};
    for (int k = 0; k < 2; ++k) {
        std::string base = tmp + "/cg-calc-" + progs[k]->name;
        run_script(s, *progs[k], Mode::callgrind, base, [&](int step, Terminal& t) {
            if (step == 8 || step == 9) callgrind_between(t.pid(), base, true);
            if (step == -9) first[k] = static_cast<double>(callgrind_between(t.pid(), base, false));
            if (step == -10)
                repeat[k] = static_cast<double>(callgrind_between(t.pid(), base, false));
        });
    }
    report("instructions, first CALC", "Ir", first[0], first[1]);
    report("instructions, repeated CALC", "Ir", repeat[0], repeat[1]);
}

int arg_value(int argc, char** argv, const char* name, int fallback) {
    for (int i = 4; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

std::string arg_text(int argc, char** argv, const char* name) {
    for (int i = 4; i + 1 < argc; ++i)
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
    s.talvern = {"talvern", {"./talvern"}};
    return capture_frames(s, argv[4]) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "frames") return write_frames(argv);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s RUN_DIR FLOOR FROZEN_TIME_SO [--runs N] [--idle-seconds S] "
                     "[--ticks N] [--only start|idle|ticks|actions|calc] [--dumps DIR]\n"
                     "       %s frames RUN_DIR FROZEN_TIME_SO HEADER\n",
                     argv[0], argv[0]);
        return 2;
    }
    // One scratch copy for every run, made before any timing starts.
    ScratchDir scratch(ScratchDir::Cwd::stay, argv[1]);
    if (!scratch.error().empty()) {
        std::fprintf(stderr, "%s\n", scratch.error().c_str());
        return 1;
    }
    Setup s;
    s.dir = scratch.path();
    s.frozen_so = fs::absolute(argv[3]).string();
    s.talvern = {"talvern", {"./talvern"}};
    s.floor = {"floor", {fs::absolute(argv[2]).string()}};
    s.runs = arg_value(argc, argv, "--runs", s.runs);
    s.idle_seconds = arg_value(argc, argv, "--idle-seconds", s.idle_seconds);
    s.ticks = arg_value(argc, argv, "--ticks", s.ticks);
    std::string only = arg_text(argc, argv, "--only");
    // Where callgrind's dumps go (for callgrind_annotate); the scratch directory by default.
    std::string dumps = arg_text(argc, argv, "--dumps");
    if (dumps.empty()) dumps = s.dir;
    fs::create_directories(dumps);

    std::printf("medians; ratio = talvern / floor\n");
    if (only.empty() || only == "start") startup(s);
    if (only.empty() || only == "idle") idle_cpu(s);
    if (only.empty() || only == "ticks") {
        tick_instructions(s, dumps);
        tick_syscalls(s, s.dir);
    }
    if (only.empty() || only == "actions") actions(s);
    if (only.empty() || only == "calc") calc_instructions(s, dumps);

    std::printf("\n| measure | talvern | floor | ratio |\n|---|---|---|---|\n");
    for (const Row& r : g_rows)
        std::printf("| %s | %.6g %s | %.6g %s | %.2f |\n", r.measure.c_str(), r.talvern,
                    r.unit.c_str(), r.floor, r.unit.c_str(), ratio(r.talvern, r.floor));
    return 0;
}
