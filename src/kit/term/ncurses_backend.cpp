// The real terminal, through ncursesw: painting, input and the terminal's
// modes. This is the one place that owns curses and colours; the signals
// that must give the terminal back are caught beside it (signals.cpp) and
// handled here.
#define _XOPEN_SOURCE_EXTENDED 1
#include "kit/term/ncurses_backend.h"

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "kit/kit.h"
#include "kit/term/input_decoder.h"
#include "kit/term/signals.h"
#include "kit/term/terminal_type.h"

namespace {

void (*g_ending_hook)() = nullptr;

// Mouse reporting, every button and motion event, in the SGR encoding. The
// terminal's bytes are decoded here, not by curses, which merges presses and
// releases into clicks.
constexpr char kMouseOn[] = "\033[?1000h\033[?1003h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1003l\033[?1000l";

// The ESC key's wait from ESCDELAY (milliseconds, as curses reads it), or
// the default when it is unset or not a number of 0 to 10000.
int esc_delay_ms() {
    const char* s = std::getenv("ESCDELAY");
    if (!s || !*s) return kDefaultEscDelayMs;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    return *end == '\0' && v >= 0 && v <= 10000 ? static_cast<int>(v) : kDefaultEscDelayMs;
}

// Writes past curses, straight to the terminal, all of it.
void write_raw(const char* s) {
    std::fflush(stdout);
    std::size_t left = std::strlen(s);
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, s, left);
        if (n > 0) {
            s += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            return;  // the terminal is gone
        }
    }
}

// After curses has left the alternate screen: a terminal that brings back the
// cursor state saved on entering it may have hidden the cursor again.
void show_cursor() {
    const char* cnorm = tigetstr("cnorm");
    if (cnorm && cnorm != reinterpret_cast<const char*>(-1)) putp(cnorm);
    std::fflush(stdout);
}

// Flow control off until `restore`, if the terminal's mode has it on. Clearing
// it also lifts a stop a Ctrl+S has made, so the output flows again.
bool hold_off_flow_control(termios* restore) {
    if (tcgetattr(STDIN_FILENO, restore) != 0 || !(restore->c_iflag & IXON)) return false;
    termios t = *restore;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON);
    return tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0;
}

// Once endwin has put back the shell's modes, flow control is on again: a
// Ctrl+S typed in that moment would stop the output and leave the planner
// blocked in its own last writes, with nobody to type Ctrl+Q. Those writes go
// out with flow control held off; the shell's modes follow once they are out.
void write_after_endwin(const char* then) {
    termios shell{};
    const bool held = hold_off_flow_control(&shell);
    show_cursor();
    if (then) write_raw(then);
    if (held) tcsetattr(STDIN_FILENO, TCSADRAIN, &shell);
}

// PC colour order (blue = 1) to curses order (red = 1): swap bits 0 and 2.
short curses_color(int pc) {
    return static_cast<short>((pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2));
}

class NcursesBackend : public Backend {
   public:
    void set_too_small_notice(const char* text) { too_small_notice_ = text ? text : ""; }
    void start() override;
    void stop() override;
    void present(const ScreenBuffer& screen) override;
    void invalidate() override { have_shown_ = false; }
    InputEvent wait_event(int timeout_ms) override;
    void bell() override {
        beep();
        std::fflush(stdout);
    }
    void suspend() override;
    void resume() override;
    int64_t now_ms() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    int64_t clock_ms() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    bool input_pending() override;

   private:
    const char* too_small_notice_ = "";
    void leave_terminal(const char* then = nullptr);
    void take_terminal();
    void read_input();
    void handle_signal(int sig);
    void on_resize();
    void measure_terminal();
    void paint_too_small();
    void set_cursor(bool visible);
    attr_t attr_of(uint8_t attr, short* pair) const;
    void queue(const std::vector<InputEvent>& events);

    bool running_ = false;
    bool utf8_ = false;
    bool colour_ = false;
    bool full_colour_ = false;
    bool too_small_ = false;
    bool have_shown_ = false;
    int cursor_state_ = -1;
    bool retaking_ = false;  // the next update is the first since take_terminal
    ScreenBuffer shown_;     // what curses has been given
    std::deque<InputEvent> pending_;
    InputDecoder decoder_;
};

void NcursesBackend::start() {
    std::setlocale(LC_ALL, "");
    // The user's locale gives the characters; numbers are always written and
    // read with a point here (an altimeter setting of "29.92", the data files).
    std::setlocale(LC_NUMERIC, "C");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s: needs a terminal\n", program_invocation_short_name);
        std::exit(1);
    }
    // Our Ctrl+Z handler comes before curses: curses finds one already there and
    // leaves it alone, instead of ignoring the signal during every update.
    signals_prepare();
    // The type is asked before curses sets up the screen, which it would leave
    // allocated for a type it does not know. A terminal that cannot place the
    // cursor (TERM=dumb) would show nothing of the screen.
    const TerminalType type = terminal_type();
    if (type == TerminalType::cannot_move_cursor) {
        std::fprintf(stderr, "%s: this terminal cannot move the cursor (check TERM)\n",
                     program_invocation_short_name);
        std::exit(1);
    }
    if (type == TerminalType::unknown) {
        std::fprintf(stderr, "%s: this terminal type is not known (check TERM)\n",
                     program_invocation_short_name);
        std::exit(1);
    }
    // The terminal's own report of its size is what the screen is, as every
    // resize measures it. COLUMNS and LINES are set once by a shell and left
    // wrong by a resize or a slip: a size no terminal has (99999) made curses
    // fail, a smaller one hid the screen behind the too-small notice. They
    // count only where the terminal reports no size.
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        use_env(FALSE);
        use_tioctl(TRUE);
    }
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (!screen) {
        std::fprintf(stderr, "%s: the terminal cannot be set up (check COLUMNS and LINES)\n",
                     program_invocation_short_name);
        std::exit(1);
    }
    running_ = true;
    colour_ = has_colors() && start_color() == OK && COLORS >= 8;
    full_colour_ = colour_ && COLORS >= 16 && COLOR_PAIRS > 128;
    if (!colour_) {
        // No colours: attributes alone carry the highlights (see attr_of).
    } else if (full_colour_) {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(static_cast<short>(1 + fg + bg * 16), curses_color(fg), curses_color(bg));
    } else {
        // Pair 0 stands for black on black (a shadow's dark grey is bold black),
        // not for the terminal's own colours.
        assume_default_colors(COLOR_BLACK, COLOR_BLACK);
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (fg + bg * 8 > 0 && fg + bg * 8 < COLOR_PAIRS)
                    init_pair(static_cast<short>(fg + bg * 8), curses_color(fg), curses_color(bg));
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Ctrl+S is a key here, not a halt of the output; the shell's mode gets
    // flow control back. The Enter key arrives as a line end (both are Enter
    // here), so that lines typed ahead of a shell that System starts reach
    // it as lines.
    struct termios t {};
    if (tcgetattr(STDIN_FILENO, &t) == 0) {
        t.c_iflag &= ~static_cast<tcflag_t>(IXON);
        t.c_iflag |= ICRNL;
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
        def_prog_mode();
    }
    decoder_ = InputDecoder(esc_delay_ms(), std::max(kDefaultSequenceDelayMs, esc_delay_ms()));
    typeahead(-1);  // input is read here, never by curses
    curs_set(0);
    cursor_state_ = 0;
    write_raw(kMouseOn);

    signals_catch();
    have_shown_ = false;
    on_resize();
}

void NcursesBackend::stop() {
    if (!running_) return;
    running_ = false;
    signals_release();
    write_raw(kMouseOff);
    erase();
    refresh();
    curs_set(1);
    endwin();
    write_after_endwin(nullptr);
}

// Gives the terminal back as it was found, keeping curses' modes for later;
// `then` is written after it.
void NcursesBackend::leave_terminal(const char* then) {
    def_prog_mode();
    write_raw(kMouseOff);
    endwin();
    write_after_endwin(then);
}

// Takes the terminal again; the next present repaints everything. Output a
// Ctrl+S stopped while a child had the terminal flows again first, so that
// curses' change of mode, which waits for the output to drain, cannot wait
// for ever.
void NcursesBackend::take_terminal() {
    termios ignored{};
    hold_off_flow_control(&ignored);
    reset_prog_mode();
    write_raw(kMouseOn);
    clearok(curscr, TRUE);
    have_shown_ = false;
    cursor_state_ = -1;
    retaking_ = true;
}

void NcursesBackend::suspend() {
    // The child gets a blank screen with the cursor at the top left.
    leave_terminal("\033[H\033[2J");
}

void NcursesBackend::resume() {
    take_terminal();
    // A child that made itself the terminal's foreground (an interactive
    // shell) got the resize signals meant for us.
    measure_terminal();
}

void NcursesBackend::measure_terminal() {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    on_resize();
}

// How light each of the eight PC colours looks, for a terminal without colour.
constexpr int kLightness[8] = {0, 1, 6, 7, 3, 4, 9, 10};

attr_t NcursesBackend::attr_of(uint8_t attr, short* pair) const {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    attr_t a = (attr & 0x80) ? A_BLINK : A_NORMAL;
    if (!colour_) {
        // As a monochrome PC display shows colours: a background lighter than
        // the text is reverse video, bright text bold, blue text underlined.
        // Dark grey (a shadow) is no highlight: dim where the terminal can.
        *pair = 0;
        if (kLightness[bg] > kLightness[fg & 7]) a |= A_REVERSE;
        if (fg == 8)
            a |= A_DIM;
        else if (fg & 8)
            a |= A_BOLD;
        if ((fg & 7) == 1) a |= A_UNDERLINE;
        return a;
    }
    if (full_colour_) {
        *pair = static_cast<short>(1 + fg + bg * 16);
    } else {
        *pair = static_cast<short>((fg & 7) + bg * 8);
        if (fg & 8) a |= A_BOLD;
    }
    return a;
}

void NcursesBackend::set_cursor(bool visible) {
    int want = visible ? 1 : 0;
    if (cursor_state_ != want) {
        curs_set(want);
        cursor_state_ = want;
    }
}

void NcursesBackend::paint_too_small() {
    erase();
    const char* msg = too_small_notice_;
    int len = static_cast<int>(std::strlen(msg));
    int row = LINES / 2, col = COLS > len ? (COLS - len) / 2 : 0;
    mvaddnstr(row, col, msg, COLS);
    set_cursor(false);
    refresh();
}

void NcursesBackend::on_resize() {
    too_small_ = LINES < kScreenRows || COLS < kScreenCols;
    clearok(curscr, TRUE);
    erase();
    have_shown_ = false;
    if (too_small_) paint_too_small();
}

void NcursesBackend::present(const ScreenBuffer& screen) {
    if (!running_) return;
    if (too_small_) {
        paint_too_small();
        return;
    }
    // Only the cells from the first to the last that changed on each row go to curses.
    cchar_t line[kScreenCols];
    bool changed = !have_shown_;
    for (int r = 0; r < kScreenRows; ++r) {
        const Cell* want = &screen.at(r, 0);
        Cell* had = &shown_.at(r, 0);
        int lo = 0, hi = kScreenCols - 1;
        if (have_shown_) {
            if (std::memcmp(want, had, sizeof(Cell) * kScreenCols) == 0) continue;
            while (want[lo] == had[lo]) ++lo;
            while (want[hi] == had[hi]) --hi;
        }
        changed = true;
        for (int c = lo; c <= hi; ++c) {
            wchar_t wc[2] = {0, 0};
            wc[0] = utf8_ ? static_cast<wchar_t>(cp437_to_unicode(want[c].ch))
                          : static_cast<wchar_t>(cp437_to_ascii(want[c].ch));
            // Text in its background's colour is hidden, with or without colours.
            const uint8_t at = want[c].attr;
            if (!colour_ && (at & 0x07) == ((at >> 4) & 0x07) && !(at & 0x08)) wc[0] = L' ';
            short pair = 0;
            const attr_t a = attr_of(want[c].attr, &pair);  // sets the pair first
            setcchar(&line[c - lo], wc, a, pair, nullptr);
        }
        mvadd_wchnstr(r, lo, line, hi - lo + 1);
        // Only what changed is copied: on a clock tick, eight cells of the 2000.
        std::copy(want + lo, want + hi + 1, had + lo);
    }
    // Nothing changed and the cursor stays: curses has nothing to send.
    const bool same_cursor = screen.cursor_visible == shown_.cursor_visible &&
                             (!screen.cursor_visible || (screen.cursor_row == shown_.cursor_row &&
                                                         screen.cursor_col == shown_.cursor_col));
    if (!changed && same_cursor && !retaking_) return;
    shown_.cursor_visible = screen.cursor_visible;
    shown_.cursor_row = screen.cursor_row;
    shown_.cursor_col = screen.cursor_col;
    have_shown_ = true;
    // With no cursor to show, curses need not move it back after each update.
    leaveok(stdscr, screen.cursor_visible ? FALSE : TRUE);
    if (screen.cursor_visible) move(screen.cursor_row, screen.cursor_col);
    // The first update after the terminal was taken back enters the
    // alternate screen again; a cursor change before it would be the state
    // that terminals saving the cursor there bring back at the end.
    const bool retaking = retaking_;
    retaking_ = false;
    if (!retaking) set_cursor(screen.cursor_visible);
    wnoutrefresh(stdscr);
    doupdate();
    if (retaking) set_cursor(screen.cursor_visible);
}

void NcursesBackend::handle_signal(int sig) {
    if (sig == SIGWINCH) {
        measure_terminal();
        return;
    }
    if (sig == SIGCONT) {
        // Continued after a stop, by Ctrl+Z or from outside (SIGSTOP): the
        // shell has had the terminal and put its own line modes back, and a
        // resize while stopped went to it. Take the terminal again; the
        // repaint follows every signal.
        take_terminal();
        measure_terminal();
        return;
    }
    if (sig == SIGTSTP) {
        leave_terminal();
        // Continued, the SIGCONT takes the terminal back. Not stopped at all
        // (no shell that could continue us): take it back here.
        if (signals_stop_here()) return;
        take_terminal();
        measure_terminal();
        return;
    }
    // Interrupt, terminate, hang-up: end what must not outlive us, give the
    // terminal back, then end the way the signal asks for.
    if (g_ending_hook) g_ending_hook();
    stop();
    signal(sig, SIG_DFL);
    raise(sig);
    std::_Exit(128 + sig);
}

bool stdin_ready() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

bool NcursesBackend::input_pending() {
    if (!pending_.empty()) return true;
    if (!stdin_ready()) return false;
    read_input();
    return !pending_.empty();
}

// While the too-small notice hides the screen, nothing may act on it unseen:
// only ESC, which ends the program, gets through.
void NcursesBackend::queue(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (too_small_ && e.kind == InputEvent::mouse) continue;
        if (too_small_ && e.kind == InputEvent::key && e.code != VK_ESC) continue;
        pending_.push_back(e);
    }
}

// Called when poll says the terminal has bytes: takes them a byte at a time
// up to the end of the next key or report, and leaves the descriptor as the
// shell expects it. What was typed after that key stays in the terminal, for
// the child program the key may start (Files) to read, as it would when typed
// after the child had started.
void NcursesBackend::read_input() {
    std::vector<InputEvent> events;
    do {
        char b;
        const ssize_t n = read(STDIN_FILENO, &b, 1);
        if (n <= 0) {
            if (n == 0 || (errno != EINTR && errno != EAGAIN))
                handle_signal(SIGHUP);  // the terminal is gone
            break;
        }
        decoder_.feed(&b, 1, now_ms(), events);
    } while (events.empty() && stdin_ready());
    queue(events);
}

InputEvent NcursesBackend::wait_event(int timeout_ms) {
    // The clock is read once per pass, not at every look: an idle clock tick
    // reads it once.
    int64_t now = now_ms();
    const int64_t deadline = now + (timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        if (!pending_.empty()) {
            InputEvent e = pending_.front();
            pending_.pop_front();
            return e;
        }
        // Bytes already waiting come first: a sequence split between two reads
        // is completed from them, never cut short by its delay.
        if (decoder_.pending_ms(now) >= 0 && stdin_ready()) {
            read_input();
            now = now_ms();
            continue;
        }
        std::vector<InputEvent> decided;
        decoder_.flush(now, decided);
        if (!decided.empty()) {
            queue(decided);
            continue;
        }
        int wait = -1;
        if (timeout_ms >= 0) {
            const int64_t left = deadline - now;
            if (left <= 0) return {};
            wait = static_cast<int>(left);
        }
        int partial = decoder_.pending_ms(now);
        if (partial >= 0 && (wait < 0 || partial < wait)) wait = partial;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_fd(), POLLIN, 0}};
        int n = poll(fds, 2, wait);
        if (n < 0 && errno != EINTR) handle_signal(SIGHUP);
        // The deadline has come: no second look.
        if (n == 0 && partial < 0 && timeout_ms >= 0) return {};
        now = now_ms();
        if (n <= 0) continue;
        if (fds[1].revents & POLLIN) {
            unsigned char sig;
            while (read(signals_fd(), &sig, 1) == 1) handle_signal(sig);
            pending_.push_back({InputEvent::redraw, 0});
        }
        if (fds[0].revents & POLLIN)
            read_input();
        else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            handle_signal(SIGHUP);
    }
}

}  // namespace

void set_ending_hook(void (*hook)()) {
    g_ending_hook = hook;
}

Backend* terminal_backend(const char* too_small_notice) {
    static NcursesBackend backend;
    backend.set_too_small_notice(too_small_notice);
    return &backend;
}
