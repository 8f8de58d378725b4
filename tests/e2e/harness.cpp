#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int ms_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 1'000'000));
}

// PC colours run blue-green-red in bits 0..2, ANSI ones red-green-blue.
int ansi_to_pc(int idx) {
    return (idx & 8) | ((idx & 1) << 2) | (idx & 2) | ((idx & 4) >> 2);
}

}  // namespace

// ---------------------------------------------------------------- ExitStatus

std::string ExitStatus::describe() const {
    if (exited) return "exit status " + std::to_string(code);
    if (signaled) return std::string("killed by signal ") + strsignal(signal);
    return "unknown status";
}

// ---------------------------------------------------------------- Terminal

struct VtCallbacks {
    static void output(const char* s, size_t len, void* user) {
        static_cast<Terminal*>(user)->pending_.append(s, len);
    }
    static int bell(void* user) {
        ++static_cast<Terminal*>(user)->bells_;
        return 1;
    }
    // Must return 1: libvterm only takes a property on when the callback accepts it.
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* t = static_cast<Terminal*>(user);
        switch (prop) {
            case VTERM_PROP_MOUSE:
                t->mouse_mode_ = val->number;
                t->mouse_modes_.push_back(val->number);
                break;
            case VTERM_PROP_ALTSCREEN:
                t->altscreen_ = val->boolean;
                break;
            case VTERM_PROP_CURSORVISIBLE:
                t->cursor_visible_ = val->boolean;
                break;
            default:
                break;
        }
        return 1;
    }
};

namespace {

const VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = VtCallbacks::settermprop,
    .bell = VtCallbacks::bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

std::vector<std::string> child_environment(const Options& opt) {
    std::vector<std::pair<std::string, std::string>> vars;
    for (char** e = environ; *e; ++e) {
        std::string_view kv(*e);
        auto eq = kv.find('=');
        if (eq == std::string_view::npos) continue;
        std::string name(kv.substr(0, eq));
        // Anything that would override the pty's size, the locale or ncurses' key timing.
        if (name.rfind("LC_", 0) == 0 || name == "LANG" || name == "LANGUAGE" ||
            name == "COLUMNS" || name == "LINES" || name == "TERM" || name == "ESCDELAY" ||
            name == "TERMINFO")
            continue;
        vars.emplace_back(name, std::string(kv.substr(eq + 1)));
    }
    vars.emplace_back("TERM", "xterm-256color");
    vars.emplace_back("LANG", "C.UTF-8");
    auto drop = [&vars](const std::string& name) {
        std::erase_if(vars, [&](const auto& v) { return v.first == name; });
    };
    for (const auto& name : opt.unset_env) drop(name);
    for (const auto& [name, value] : opt.env) {
        drop(name);
        vars.emplace_back(name, value);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
}

}  // namespace

Terminal::Terminal(std::vector<std::string> argv, Options options)
    : rows_(options.rows), cols_(options.cols) {
    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, VtCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    if (argv.empty()) {
        error_ = "no program given";
        return;
    }
    dir_ = options.cwd;
    if (!options.copy_from.empty()) {
        scratch_ = std::make_unique<ScratchDir>(ScratchDir::Cwd::stay, options.copy_from);
        if (!scratch_->error().empty()) {
            error_ = scratch_->error();
            return;
        }
        dir_ = scratch_->path();
    }

    // Everything the child needs is built before the fork.
    std::vector<std::string> env = child_environment(options);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const char* cwd = dir_.empty() ? nullptr : dir_.c_str();

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ < 0) {
        error_ = std::string("forkpty: ") + std::strerror(errno);
        return;
    }
    if (pid_ == 0) {
        // A test runner started in the background may ignore these; the program must not
        // inherit that.
        for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU,
                        SIGCHLD, SIGWINCH})
            signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (cwd && chdir(cwd) != 0) _exit(126);
        execvpe(args[0], args.data(), envp.data());
        const char msg[] = "exec failed\r\n";
        [[maybe_unused]] auto n = write(STDERR_FILENO, msg, sizeof msg - 1);
        _exit(127);
    }
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

Terminal::~Terminal() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    if (fd_ >= 0) close(fd_);
    vterm_free(vt_);
}

bool Terminal::read_chunk(int timeout_ms) {
    if (fd_ < 0 || eof_) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[4096];
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
        bytes_read_ += static_cast<size_t>(n);
        recent_.append(buf, static_cast<size_t>(n));
        if (recent_.size() > 8192) recent_.erase(0, recent_.size() - 4096);
        vterm_input_write(vt_, buf, static_cast<size_t>(n));
        vterm_screen_flush_damage(screen_);
        if (!pending_.empty()) flush_input();  // replies to the program's queries
        return true;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) eof_ = true;  // EIO: slave side closed
    return false;
}

void Terminal::flush_input() {
    while (!pending_.empty() && fd_ >= 0 && !eof_) {
        ssize_t n = write(fd_, pending_.data(), pending_.size());
        if (n > 0) {
            pending_.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        // The program is not reading: keep draining its output so neither side blocks.
        pollfd p{fd_, POLLOUT | POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) break;
        if (p.revents & POLLIN) {
            std::string keep;
            keep.swap(pending_);
            read_chunk(0);
            keep += pending_;
            pending_.swap(keep);
        }
    }
    pending_.clear();
}

void Terminal::reap(bool block) {
    if (pid_ <= 0 || status_) return;
    int st = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &st, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r != pid_) return;
    ExitStatus s;
    if (WIFEXITED(st)) {
        s.exited = true;
        s.code = WEXITSTATUS(st);
    } else if (WIFSIGNALED(st)) {
        s.signaled = true;
        s.signal = WTERMSIG(st);
    }
    status_ = s;
}

void Terminal::type(std::string_view utf8) {
    for (char32_t c : to_u32(utf8)) vterm_keyboard_unichar(vt_, c, VTERM_MOD_NONE);
    flush_input();
}

void Terminal::key(Key k, int mods) {
    static constexpr VTermKey kMap[] = {
        VTERM_KEY_TAB,  VTERM_KEY_ENTER,     VTERM_KEY_ESCAPE, VTERM_KEY_UP,       VTERM_KEY_DOWN,
        VTERM_KEY_LEFT, VTERM_KEY_RIGHT,     VTERM_KEY_PAGEUP, VTERM_KEY_PAGEDOWN, VTERM_KEY_HOME,
        VTERM_KEY_END,  VTERM_KEY_BACKSPACE, VTERM_KEY_DEL,    VTERM_KEY_INS,
    };
    vterm_keyboard_key(vt_, kMap[static_cast<int>(k)], static_cast<VTermModifier>(mods));
    flush_input();
}

void Terminal::mouse_move(int row, int col, int mods) {
    vterm_mouse_move(vt_, row, col, static_cast<VTermModifier>(mods));
    flush_input();
}

void Terminal::mouse_press(int row, int col, int button, int mods) {
    vterm_mouse_move(vt_, row, col, static_cast<VTermModifier>(mods));
    vterm_mouse_button(vt_, button, true, static_cast<VTermModifier>(mods));
    flush_input();
}

void Terminal::mouse_release(int row, int col, int button, int mods) {
    vterm_mouse_move(vt_, row, col, static_cast<VTermModifier>(mods));
    vterm_mouse_button(vt_, button, false, static_cast<VTermModifier>(mods));
    flush_input();
}

void Terminal::click(int row, int col, int button) {
    mouse_press(row, col, button);
    mouse_release(row, col, button);
}

void Terminal::drag(int from_row, int from_col, int to_row, int to_col, int button) {
    mouse_press(from_row, from_col, button);
    int steps = std::max(std::abs(to_row - from_row), std::abs(to_col - from_col));
    for (int i = 1; i <= steps; ++i)
        mouse_move(from_row + (to_row - from_row) * i / steps,
                   from_col + (to_col - from_col) * i / steps);
    mouse_release(to_row, to_col, button);
}

void Terminal::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(fd_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

void Terminal::write_raw(std::string_view bytes) {
    pending_.append(bytes);
    flush_input();
}

bool Terminal::wait_until(const std::function<bool()>& done, milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    if (done()) return true;
    while (!eof_) {
        int left = ms_until(deadline);
        if (left == 0) return false;
        // The step cap lets conditions that do not depend on output (time, bells) be seen.
        read_chunk(std::min(left, 100));
        if (done()) return true;
    }
    return done();
}

bool Terminal::wait_for_text(int row, int col, std::string_view utf8, milliseconds timeout) {
    size_t len = to_u32(utf8).size();
    return wait_until([&] { return text(row, col, static_cast<int>(len)) == utf8; }, timeout);
}

// Quiet means the child is also waiting: one that was merely not given the CPU
// for a while (a loaded machine) may be halfway through an update.
bool Terminal::child_busy() const {
    if (pid_ <= 0 || status_) return false;
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
    if (!f) return false;
    char buf[512];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // "pid (name) state ...": the name may hold anything, so the state follows the last ')'.
    const char* close = std::strrchr(buf, ')');
    return close && close[1] == ' ' && (close[2] == 'R' || close[2] == 'D');
}

bool Terminal::settle(milliseconds quiet, milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (!eof_) {
        int left = ms_until(deadline);
        if (left == 0) return false;
        auto q = static_cast<int>(quiet.count());
        if (!read_chunk(std::min(left, q)) && left >= q && !child_busy()) return true;
    }
    return true;
}

void Terminal::pump_for(milliseconds period) {
    wait_until([] { return false; }, period);
}

char32_t Terminal::cell_char(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return 0;
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    uint32_t c = cell.chars[0];
    return c == 0 || c > 0x10FFFF ? U' ' : static_cast<char32_t>(c);
}

// The PC attribute byte the cell shows: background * 16 + foreground, +128 when blinking.
// Default colours read as light grey on black; reverse video swaps the two.
int Terminal::attr(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return kNotPcColour;
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    auto index = [](const VTermColor& c, int dflt) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return dflt;
        if (VTERM_COLOR_IS_INDEXED(&c)) return static_cast<int>(c.indexed.idx);
        return -1;
    };
    int fg = index(cell.fg, 7);
    int bg = index(cell.bg, 0);
    if (cell.attrs.reverse) std::swap(fg, bg);
    bool representable = fg >= 0 && fg <= 15 && bg >= 0 && bg <= 7;
    int byte = (ansi_to_pc(bg & 15) << 4) | ansi_to_pc(fg & 15) | (cell.attrs.blink ? 0x80 : 0);
    return representable ? byte : kNotPcColour;
}

int Terminal::style(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return 0;
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return (cell.attrs.bold ? kBold : 0) | (cell.attrs.underline ? kUnderline : 0) |
           (cell.attrs.reverse ? kReverse : 0) | (cell.attrs.blink ? kBlink : 0);
}

unsigned Terminal::input_modes() const {
    termios t{};
    return fd_ >= 0 && tcgetattr(fd_, &t) == 0 ? static_cast<unsigned>(t.c_iflag) : 0;
}

void Terminal::cursor_pos(int* row, int* col) const {
    VTermPos pos{0, 0};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    *row = pos.row;
    *col = pos.col;
}

bool Terminal::send_signal(int sig) {
    reap(false);
    return pid_ > 0 && !status_ && kill(pid_, sig) == 0;
}

std::optional<ExitStatus> Terminal::wait_exit(milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    if (pid_ <= 0) return std::nullopt;
    for (;;) {
        reap(false);
        if (status_) break;
        int left = ms_until(deadline);
        if (left == 0) return std::nullopt;
        if (!eof_) {
            read_chunk(std::min(left, 50));
        } else {
            // The terminal is closed but the child is not reaped yet: only moments to go.
            poll(nullptr, 0, std::min(left, 10));
        }
    }
    // What the program wrote last (leaving the alternate screen) is still in the pty.
    while (!eof_ && read_chunk(50)) {
    }
    return status_;
}

std::string Terminal::restore_problems() const {
    std::string out;
    auto add = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
    if (!status_) add("the program has not ended");
    if (altscreen_) add("still on the alternate screen");
    if (mouse_mode_ != VTERM_PROP_MOUSE_NONE)
        add("mouse reporting still on (mode " + std::to_string(mouse_mode_) + ")");
    if (!cursor_visible_) add("cursor still hidden");
    return out;
}

// ---------------------------------------------------------------- talvern

std::string run_dir() {
#ifdef CORVALO_RUN_DIR
    return CORVALO_RUN_DIR;
#else
    const char* d = std::getenv("CORVALO_RUN_DIR");
    return d ? d : "";
#endif
}

std::unique_ptr<Terminal> start_talvern(Options options) {
    if (options.copy_from.empty()) options.copy_from = run_dir();
    return std::make_unique<Terminal>(std::vector<std::string>{"./talvern"}, std::move(options));
}

}  // namespace e2e
