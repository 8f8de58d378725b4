// Drives a program in a pseudo-terminal and reads its screen back through libvterm.
// Gtest-free so that the benchmarks can link it too; see expect.h for the test side.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/expected_screen.h"
#include "support/scratch_dir.h"
#include "support/screen_reader.h"

struct VTerm;
struct VTermScreen;

namespace e2e {

using std::chrono::milliseconds;

// The limit for a wait that is meant to succeed. A wait returns as soon as its
// condition holds, so a long limit costs nothing when things work, and a loaded
// machine running the sanitizer build can take seconds over one step.
inline constexpr milliseconds kDefaultTimeout{30000};

// Returned by Terminal::attr for colours a PC attribute byte cannot hold
// (RGB, palette entries above 15, a bright background), as for a cell off the screen.
using ::kNotPcColour;

using ::ScratchDir;

struct Options {
    int rows = 25;
    int cols = 80;
    // When set, the program runs in a ScratchDir copy of this directory.
    std::string copy_from;
    // Otherwise the working directory of the child ("" keeps the current one).
    std::string cwd;
    // Applied after the defaults (TERM=xterm-256color, LANG=C.UTF-8, no LC_*, COLUMNS, LINES).
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset_env;
};

enum class Key {
    Tab,
    Enter,
    Esc,
    Up,
    Down,
    Left,
    Right,
    PgUp,
    PgDn,
    Home,
    End,
    Backspace,
    Delete,
    Insert,
};

enum Mod { kNoMod = 0, kShift = 1, kAlt = 2, kCtrl = 4 };

// What a cell shows besides its colours: what a terminal without colour has.
enum Style { kBold = 1, kUnderline = 2, kReverse = 4, kBlink = 8 };

struct ExitStatus {
    bool exited = false;  // normal exit, with `code`
    int code = 0;
    bool signaled = false;  // killed by `signal`
    int signal = 0;
    std::string describe() const;
};

// The screen is read with the accessors of screen_reader.h (text, row_text,
// screen_text, compare), as the screen tests read the kit's.
class Terminal : public ScreenReader<Terminal> {
   public:
    // argv[0] is looked up on PATH unless it contains a slash.
    explicit Terminal(std::vector<std::string> argv, Options options = {});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Empty when the child was started.
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }
    // The directory the child runs in (the scratch copy when there is one).
    const std::string& dir() const { return dir_; }

    // ---- input: everything goes through libvterm's encoders to the pty
    void type(std::string_view utf8);
    void key(Key k, int mods = kNoMod);
    // row and col count from 0; button 1 is the left one.
    void mouse_move(int row, int col, int mods = kNoMod);
    void mouse_press(int row, int col, int button = 1, int mods = kNoMod);
    void mouse_release(int row, int col, int button = 1, int mods = kNoMod);
    void click(int row, int col, int button = 1);
    // Press at the start, move cell by cell in a straight line, release at the end.
    void drag(int from_row, int from_col, int to_row, int to_col, int button = 1);
    // Raw bytes to the program, bypassing libvterm.
    void write_raw(std::string_view bytes);
    // Resizes the terminal; the program is told by SIGWINCH.
    void resize(int rows, int cols);

    // ---- waiting: these keep reading the pty; no sleeping
    // True as soon as `done` holds (checked after every chunk of output), false on timeout
    // or when the program has closed the terminal and `done` still fails.
    bool wait_until(const std::function<bool()>& done, milliseconds timeout = kDefaultTimeout);
    bool wait_for_text(int row, int col, std::string_view utf8,
                       milliseconds timeout = kDefaultTimeout);
    // Reads output until none has come for `quiet` while the program waits, not runs
    // (or `timeout` passes); true if it went quiet.
    bool settle(milliseconds quiet = milliseconds{150}, milliseconds timeout = kDefaultTimeout);
    // Reads whatever output comes during `period`.
    void pump_for(milliseconds period);

    // ---- the screen as libvterm shows it
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    char32_t cell_char(int row, int col) const;  // blank cells read as U+0020
    int attr(int row, int col) const;            // PC attribute byte, see harness.cpp
    int style(int row, int col) const;           // Style bits
    int bells() const { return bells_; }
    int mouse_mode() const { return mouse_mode_; }  // VTERM_PROP_MOUSE_*
    // Every mouse mode the program has set, in order.
    const std::vector<int>& mouse_modes() const { return mouse_modes_; }
    bool altscreen() const { return altscreen_; }
    bool cursor_visible() const { return cursor_visible_; }
    // Where the cursor stands, visible or not.
    void cursor_pos(int* row, int* col) const;
    // Bytes read from the pty so far, and the last few kilobytes of them.
    size_t bytes_read() const { return bytes_read_; }
    const std::string& recent_output() const { return recent_; }
    bool closed() const { return eof_; }
    // The terminal's input modes (termios c_iflag) as the program set or left them.
    unsigned input_modes() const;

    // ---- the process
    bool send_signal(int sig);
    // Waits for the child to end, reading its last output; nullopt on timeout.
    std::optional<ExitStatus> wait_exit(milliseconds timeout = kDefaultTimeout);
    // What the program left wrong in the terminal after it ended; empty when it gave the
    // terminal back (primary screen, mouse reporting off, cursor visible).
    std::string restore_problems() const;

   private:
    friend struct VtCallbacks;
    bool read_chunk(int timeout_ms);
    void flush_input();
    void reap(bool block);
    bool child_busy() const;

    int rows_;
    int cols_;
    std::unique_ptr<ScratchDir> scratch_;
    std::string dir_;
    std::string error_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int fd_ = -1;
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    bool eof_ = false;
    std::string pending_;  // libvterm's bytes for the program, not yet written
    int bells_ = 0;
    int mouse_mode_ = 0;
    std::vector<int> mouse_modes_;
    bool altscreen_ = false;
    bool cursor_visible_ = true;
    size_t bytes_read_ = 0;
    std::string recent_;
};

// The planner started from a scratch copy of the run directory.
std::unique_ptr<Terminal> start_talvern(Options options = {});
// The default options with one environment variable set.
inline Options with_env(std::string name, std::string value) {
    Options o;
    o.env.emplace_back(std::move(name), std::move(value));
    return o;
}
std::string run_dir();

using ::ExpectedScreen;

}  // namespace e2e
