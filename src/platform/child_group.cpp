#include "platform/child_group.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace platform {
namespace {

constexpr int kEnding[] = {SIGTERM, SIGHUP};
constexpr int kGraceMs = 1000;

volatile sig_atomic_t g_group = 0;
volatile sig_atomic_t g_foreground = 0;  // the terminal's foreground group when hung up
volatile sig_atomic_t g_ending = 0;
struct sigaction g_before[2];

void hang_up(pid_t pgid) {
    ::killpg(pgid, SIGHUP);
    ::killpg(pgid, SIGCONT);  // a stopped process hears nothing until continued
}

void on_ending(int sig) {
    const int saved = errno;
    g_ending = sig;
    const pid_t group = static_cast<pid_t>(g_group);
    if (group > 0) {
        hang_up(group);
        const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
        if (foreground > 0 && foreground != group && foreground != ::getpgrp()) {
            g_foreground = foreground;
            hang_up(foreground);
        }
    }
    const struct sigaction& before = g_before[sig == SIGTERM ? 0 : 1];
    if (before.sa_flags & SA_SIGINFO) {
        if (before.sa_sigaction) before.sa_sigaction(sig, nullptr, nullptr);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
    }
    errno = saved;
}

bool handled_before(const struct sigaction& sa) {
    return (sa.sa_flags & SA_SIGINFO) || (sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN);
}

void sleep_ms(int ms) {
    timespec ts{0, static_cast<long>(ms) * 1000000L};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace

EndsWithProgram::EndsWithProgram(pid_t pgid) {
    g_ending = 0;
    g_group = 0;
    g_foreground = 0;
    struct sigaction sa {};
    sa.sa_handler = on_ending;
    sa.sa_flags = 0;  // no restart: the wait for the child wakes
    sigemptyset(&sa.sa_mask);
    for (int sig : kEnding) sigaddset(&sa.sa_mask, sig);
    for (int i = 0; i < 2; ++i) ::sigaction(kEnding[i], &sa, &g_before[i]);
    group(pgid);
}

void EndsWithProgram::group(pid_t pgid) {
    if (pgid <= 0 || pgid == ::getpgrp()) return;
    g_group = pgid;
    if (g_ending) hang_up(pgid);
}

EndsWithProgram::~EndsWithProgram() {
    sigset_t ending{}, old{};
    sigemptyset(&ending);
    for (int sig : kEnding) sigaddset(&ending, sig);
    ::sigprocmask(SIG_BLOCK, &ending, &old);
    g_group = 0;
    g_foreground = 0;
    for (int i = 0; i < 2; ++i) ::sigaction(kEnding[i], &g_before[i], nullptr);
    const int sig = g_ending;
    const bool raise_again = sig != 0 && !handled_before(g_before[sig == SIGTERM ? 0 : 1]);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    if (raise_again) ::raise(sig);
}

int ending_signal() {
    return g_ending;
}

namespace {

bool group_alive(pid_t pgid) {
    return pgid > 0 && ::killpg(pgid, 0) == 0;
}

// After the child itself has gone on the hang-up: what is left of its group
// and of the group it had in the terminal's foreground (a program that
// ignores the hang-up, run by an interactive shell that did not) gets the
// rest of the grace, then is killed. The program is about to end; nothing
// of the child may run on after it.
void end_what_is_left(pid_t pid, int waited_ms) {
    const pid_t own = ::getpgrp();
    pid_t groups[] = {pid, static_cast<pid_t>(g_foreground), ::tcgetpgrp(STDIN_FILENO)};
    for (pid_t& g : groups)
        if (g == own) g = 0;
    auto any_alive = [&] {
        for (pid_t g : groups)
            if (group_alive(g)) return true;
        return false;
    };
    for (; waited_ms < kGraceMs && any_alive(); waited_ms += 10) sleep_ms(10);
    for (pid_t g : groups)
        if (group_alive(g)) ::killpg(g, SIGKILL);
}

}  // namespace

int wait_child(pid_t pid) {
    if (pid <= 0) return -1;
    int waited_ms = 0;
    bool killed = false;
    for (;;) {
        int st = 0;
        const bool ending = g_ending != 0;
        const pid_t got = ::waitpid(pid, &st, WUNTRACED | (ending && !killed ? WNOHANG : 0));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) {
            // Ending, and the child has not gone on the hang-up.
            if (waited_ms >= kGraceMs) {
                ::killpg(pid, SIGKILL);
                ::kill(pid, SIGKILL);
                killed = true;
            } else {
                sleep_ms(10);
                waited_ms += 10;
            }
            continue;
        }
        if (WIFSTOPPED(st)) {
            ::kill(pid, SIGCONT);
            continue;
        }
        if (g_ending != 0) end_what_is_left(pid, waited_ms);
        return st;
    }
}

}  // namespace platform
