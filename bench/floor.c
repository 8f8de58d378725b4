/* The floor for the benchmarks: the least a program must do to show the planner's screens.
 * It sets the terminal up exactly as the planner's terminal backend does (the same newterm,
 * modes, colour pairs, mouse reporting and signal handling), paints the screens the bench
 * captured from the planner through the same update path (changed cells of each row, then one
 * doupdate), shows the clock each second, and on each burst of input shows the next captured
 * screen. A lone ESC ends it. No windows, no forms, no calculation.
 *
 * The screens are compiled in (floor_frames.h, written by `corvalo_bench frames` from the
 * planner's own screens when the bench is built), in cells of the planner's own width: a byte
 * of the PC character set and an attribute byte. Only the cells that changed are copied to the
 * screen it keeps of what it showed. */
#define _XOPEN_SOURCE_EXTENDED 1
#define _DEFAULT_SOURCE 1
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { ROWS = 25, COLS_ = 80, CLOCK_ROW = 0, CLOCK_COL = 35 };

typedef struct {
    uint8_t ch;   /* PC character */
    uint8_t attr; /* PC attribute byte */
} FloorCell;

typedef struct {
    FloorCell cells[ROWS][COLS_];
    uint8_t cursor_visible, cursor_row, cursor_col;
} Frame;

/* kFrames[kFrameCount] and kCp437Unicode[256], the PC character set in Unicode. */
#include "floor_frames.h"

static const char kMouseOn[] = "\033[?1000h\033[?1003h\033[?1006h";
static const char kMouseOff[] = "\033[?1006l\033[?1003l\033[?1000l";
static const char kEmergencyReset[] =
    "\033[?1003l\033[?1006l\033[?1002l\033[?1000l\033[0m\033[?25h\033[?1049l\r\n";

static int signal_pipe[2] = {-1, -1};
static struct termios saved_termios;
static int have_termios;
static int running, utf8, full_colour, have_shown, cursor_state = -1;
/* What the terminal shows; the frame to show, whose clock row is the one below. */
static Frame shown;
static const Frame* frame;
static FloorCell clock_row[COLS_];

static void on_signal(int sig) {
    unsigned char b = (unsigned char)sig;
    if (signal_pipe[1] >= 0) (void)!write(signal_pipe[1], &b, 1);
}

static void on_crash(int sig) {
    (void)!write(STDOUT_FILENO, kEmergencyReset, sizeof kEmergencyReset - 1);
    if (have_termios) tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
    signal(sig, SIG_DFL);
    raise(sig);
}

static void catch_signal(int sig, void (*handler)(int), int flags) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, NULL);
}

static void write_raw(const char* s) {
    fputs(s, stdout);
    fflush(stdout);
}

static short curses_color(int pc) {
    return (short)((pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2));
}

static int attr_of(uint8_t attr, short* pair) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    int a = (attr & 0x80) ? A_BLINK : A_NORMAL;
    if (full_colour) {
        *pair = (short)(1 + fg + bg * 16);
    } else {
        *pair = (short)((fg & 7) + bg * 8);
        if (fg & 8) a |= A_BOLD;
    }
    return a;
}

static void start(void) {
    setlocale(LC_ALL, "");
    utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        fputs("floor: needs a terminal\n", stderr);
        exit(1);
    }
    have_termios = tcgetattr(STDIN_FILENO, &saved_termios) == 0;
    /* As the planner: the Ctrl+Z handler comes before curses, so curses leaves it alone
     * instead of ignoring the signal around every update. */
    if (signal_pipe[0] < 0 && pipe(signal_pipe) == 0) {
        for (int i = 0; i < 2; ++i)
            fcntl(signal_pipe[i], F_SETFL, fcntl(signal_pipe[i], F_GETFL) | O_NONBLOCK);
    }
    catch_signal(SIGTSTP, on_signal, SA_RESTART);
    SCREEN* screen = newterm(NULL, stdout, stdin);
    const char* cup = screen ? tigetstr("cup") : NULL;
    if (!screen || !cup || cup == (const char*)-1) {
        fputs("floor: this terminal type is not known (check TERM)\n", stderr);
        exit(1);
    }
    running = 1;
    start_color();
    full_colour = COLORS >= 16 && COLOR_PAIRS > 128;
    if (full_colour) {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair((short)(1 + fg + bg * 16), curses_color(fg), curses_color(bg));
    } else {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (fg + bg * 8 > 0 && fg + bg * 8 < COLOR_PAIRS)
                    init_pair((short)(fg + bg * 8), curses_color(fg), curses_color(bg));
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    struct termios t;
    /* As the planner has it: flow control off, Enter arriving as a line end. */
    if (tcgetattr(STDIN_FILENO, &t) == 0) {
        t.c_iflag &= ~(tcflag_t)IXON;
        t.c_iflag |= ICRNL;
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
        def_prog_mode();
    }
    typeahead(-1);
    curs_set(0);
    cursor_state = 0;
    write_raw(kMouseOn);
    /* As the planner: the signals that end it cut a blocked call, the others restart it. */
    int ending[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (size_t i = 0; i < sizeof ending / sizeof ending[0]; ++i)
        catch_signal(ending[i], on_signal, 0);
    catch_signal(SIGWINCH, on_signal, SA_RESTART);
    catch_signal(SIGCONT, on_signal, SA_RESTART);
    int crashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    for (size_t i = 0; i < sizeof crashes / sizeof crashes[0]; ++i)
        catch_signal(crashes[i], on_crash, SA_RESETHAND);
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    have_shown = 0;
    clearok(curscr, TRUE);
    erase();
}

static void stop(void) {
    if (!running) return;
    running = 0;
    write_raw(kMouseOff);
    erase();
    refresh();
    curs_set(1);
    endwin();
    fflush(stdout);
}

static void set_cursor(int visible) {
    if (cursor_state != visible) {
        curs_set(visible);
        cursor_state = visible;
    }
}

static int same(const FloorCell* a, const FloorCell* b) {
    return a->ch == b->ch && a->attr == b->attr;
}

static const FloorCell* row_of(const Frame* f, int r) {
    return r == CLOCK_ROW ? clock_row : f->cells[r];
}

/* The planner's update path: the changed span of each row to curses, then one doupdate
 * (none when nothing changed). */
static void present(const Frame* f) {
    cchar_t line[COLS_];
    int changed = !have_shown;
    for (int r = 0; r < ROWS; ++r) {
        const FloorCell* want = row_of(f, r);
        FloorCell* had = shown.cells[r];
        int lo = 0, hi = COLS_ - 1;
        if (have_shown) {
            if (memcmp(want, had, sizeof(FloorCell) * COLS_) == 0) continue;
            while (same(&want[lo], &had[lo])) ++lo;
            while (same(&want[hi], &had[hi])) --hi;
        }
        changed = 1;
        for (int c = lo; c <= hi; ++c) {
            wchar_t wc[2] = {utf8 ? (wchar_t)kCp437Unicode[want[c].ch] : (wchar_t)want[c].ch, 0};
            short pair = 0;
            int a = attr_of(want[c].attr, &pair);
            setcchar(&line[c - lo], wc, (attr_t)a, pair, NULL);
        }
        mvadd_wchnstr(r, lo, line, hi - lo + 1);
        memcpy(&had[lo], &want[lo], sizeof(FloorCell) * (size_t)(hi - lo + 1));
    }
    /* Nothing changed and the cursor stays: curses has nothing to send. */
    if (!changed && f->cursor_visible == shown.cursor_visible &&
        (!f->cursor_visible ||
         (f->cursor_row == shown.cursor_row && f->cursor_col == shown.cursor_col)))
        return;
    shown.cursor_visible = f->cursor_visible;
    shown.cursor_row = f->cursor_row;
    shown.cursor_col = f->cursor_col;
    have_shown = 1;
    leaveok(stdscr, f->cursor_visible ? FALSE : TRUE);
    if (f->cursor_visible) move(f->cursor_row, f->cursor_col);
    set_cursor(f->cursor_visible);
    wnoutrefresh(stdscr);
    doupdate();
}

static int64_t clock_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

/* The clock's eight cells, in the attribute the captured frame has there. */
static void put_clock(int64_t ms) {
    time_t now = (time_t)(ms / 1000);
    struct tm tm;
    localtime_r(&now, &tm);
    char buf[16];
    snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour % 100, tm.tm_min % 100, tm.tm_sec % 100);
    for (int i = 0; i < 8; ++i) clock_row[CLOCK_COL + i].ch = (uint8_t)buf[i];
}

/* Frame i is the one to show: its clock row becomes the floor's own. */
static void show_frame(int i) {
    frame = &kFrames[i];
    memcpy(clock_row, frame->cells[CLOCK_ROW], sizeof clock_row);
}

int main(int argc, char** argv) {
    (void)argv;
    if (argc != 1) {
        fputs("usage: floor\n", stderr);
        return 2;
    }
    start();
    int at = 0;
    show_frame(at);
    int64_t shown_second = clock_ms() / 1000;
    put_clock(shown_second * 1000);
    present(frame);
    for (;;) {
        int64_t ms = clock_ms();
        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        int n = poll(fds, 2, (int)(1000 - ms % 1000));
        if (n == 0) {
            /* A new second shows; the same one again (the clock frozen) costs nothing. */
            int64_t second = clock_ms() / 1000;
            if (second != shown_second) {
                shown_second = second;
                put_clock(second * 1000);
                present(frame);
            }
            continue;
        }
        if (n < 0) continue;
        if (fds[1].revents & POLLIN) {
            unsigned char sig;
            while (read(signal_pipe[0], &sig, 1) == 1) {
                /* A resize, or back from a stop: measure and repaint. */
                if (sig == SIGWINCH || sig == SIGCONT) {
                    struct winsize ws;
                    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row && ws.ws_col)
                        resizeterm(ws.ws_row, ws.ws_col);
                    clearok(curscr, TRUE);
                    have_shown = 0;
                    present(frame);
                } else if (sig != SIGTSTP) {
                    stop();
                    signal(sig, SIG_DFL);
                    raise(sig);
                    _exit(128 + sig);
                }
            }
        }
        if (fds[0].revents & POLLIN) {
            char buf[4096];
            ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
            if (got <= 0) break;
            if (got == 1 && buf[0] == 27) break;
            if (at + 1 < kFrameCount) ++at;
            show_frame(at);
            put_clock(clock_ms());
            present(frame);
        }
    }
    stop();
    return 0;
}
