// The signal and crash handling under the ncurses backend.
#include "kit/term/signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

// What a crash handler writes to give the terminal back without curses.
// The cursor is shown again after leaving the alternate screen too: some
// terminals bring back there the cursor state of the moment they entered it.
constexpr char kEmergencyReset[] =
    "\033[?1003l\033[?1006l\033[?1002l\033[?1000l\033[0m\033[?25h\033[?1049l\033[?25h\r\n";

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

int g_signal_pipe[2] = {-1, -1};
struct termios g_saved_termios;
bool g_have_termios = false;
// The handlers found before ours (a sanitizer's report, say), handed the
// crash once the terminal is given back.
struct sigaction g_previous[NSIG];

// Set as the process is continued, before the stop it ends returns.
volatile sig_atomic_t g_continued = 0;

void on_signal(int sig) {
    int saved = errno;
    if (sig == SIGCONT) g_continued = 1;
    unsigned char b = static_cast<unsigned char>(sig);
    if (g_signal_pipe[1] >= 0) (void)!write(g_signal_pipe[1], &b, 1);
    errno = saved;
}

void on_crash(int sig, siginfo_t* info, void*) {
    (void)!write(STDOUT_FILENO, kEmergencyReset, sizeof kEmergencyReset - 1);
    if (g_have_termios) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
    sigaction(sig, &g_previous[sig], nullptr);
    // A fault happens again when this returns, so the previous handler sees
    // it where it happened; a signal that was sent is sent again.
    if (info && info->si_code > 0 && sig != SIGABRT) return;
    raise(sig);
}

// The handlers only note the signal in the pipe the loop polls, so every
// other call goes on where it was: a resize arriving while curses or the
// mouse switch is blocked writing to a slow terminal must not cut the write.
// A signal that ends the program does cut a blocked call (a printer holding
// the page), or it would wait on that call unheard.
void catch_signal(int sig, void (*handler)(int)) {
    const bool ends = sig == SIGINT || sig == SIGTERM || sig == SIGHUP || sig == SIGQUIT;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = ends ? 0 : SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void catch_crash(int sig) {
    struct sigaction sa {};
    sa.sa_sigaction = on_crash;
    // SA_RESETHAND is the sign bit of the int that sa_flags is.
    sa.sa_flags = static_cast<int>(SA_SIGINFO | SA_RESETHAND);
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, &g_previous[sig]);
}

}  // namespace

void signals_prepare() {
    g_have_termios = tcgetattr(STDIN_FILENO, &g_saved_termios) == 0;
    if (g_signal_pipe[0] < 0 && pipe(g_signal_pipe) == 0) {
        for (int fd : g_signal_pipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    catch_signal(SIGTSTP, on_signal);
}

void signals_catch() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGQUIT, SIGWINCH, SIGCONT})
        catch_signal(sig, on_signal);
    for (int sig : kCrashSignals) catch_crash(sig);
    signal(SIGPIPE, SIG_IGN);
    // A file outgrowing the size limit (ulimit -f) is a write error to report,
    // as a full disk is, not an end without the terminal given back.
    signal(SIGXFSZ, SIG_IGN);
}

void signals_release() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGQUIT, SIGCONT}) signal(sig, SIG_DFL);
    for (int sig : kCrashSignals) sigaction(sig, &g_previous[sig], nullptr);
}

int signals_fd() {
    return g_signal_pipe[0];
}

bool signals_stop_here() {
    signal(SIGTSTP, SIG_DFL);
    g_continued = 0;
    raise(SIGTSTP);  // stops here until the shell continues us
    catch_signal(SIGTSTP, on_signal);
    return g_continued != 0;
}
