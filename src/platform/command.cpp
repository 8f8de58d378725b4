#include "platform/command.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace platform {

bool is_executable_file(const char* path) {
    struct stat st {};
    return path && *path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 && ::access(path, X_OK) == 0;
}

std::string command_processor(const char* comspec, const char* shell, const char* fallback) {
    for (const char* candidate : {comspec, shell, fallback})
        if (is_executable_file(candidate)) return candidate;
    return "";
}

std::string command_processor() {
    return command_processor(std::getenv("COMSPEC"), std::getenv("SHELL"));
}

namespace {

bool owns_terminal() {
    return ::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
}

// An interactive shell moves the terminal to a process group of its own and
// gives it back when it exits; killed, it cannot. The terminal is taken back
// here, or every later read of it would fail. SIGTTOU, blocked, lets a caller
// that is no longer in the foreground do so.
void take_back_terminal() {
    if (owns_terminal()) return;
    sigset_t ttou{}, old{};
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

int run_processor(const std::string& processor, const char* command) {
    // Everything the child needs is prepared before fork: only exec-safe
    // calls happen in the child.
    const char* argv_cmd[] = {processor.c_str(), "-c", command, nullptr};
    const char* argv_alone[] = {processor.c_str(), nullptr};
    char* const* argv = const_cast<char* const*>(command ? argv_cmd : argv_alone);

    // Ctrl+C, Ctrl+\ and Ctrl+Z reach the whole foreground group: they are
    // the child's to take, not the waiting caller's.
    constexpr int kIgnored[] = {SIGINT, SIGQUIT, SIGTSTP};
    struct sigaction ignore {
    }, old[3]{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kIgnored[i], &ignore, &old[i]);
    sigset_t block{}, old_mask{};
    sigemptyset(&block);
    sigaddset(&block, SIGCHLD);
    sigprocmask(SIG_BLOCK, &block, &old_mask);

    const bool had_terminal = owns_terminal();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child starts with the signals as a shell expects them, not as
        // the planner keeps them.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ, SIGTSTP, SIGTTIN, SIGTTOU})
            sigaction(sig, &dfl, nullptr);
        sigprocmask(SIG_SETMASK, &old_mask, nullptr);
        // The terminal is all it gets: nothing of the planner's stays open.
        ::close_range(3, ~0U, 0);
        ::execv(processor.c_str(), argv);
        ::_exit(127);
    }

    int status = -1;
    if (pid > 0) {
        for (;;) {
            int st = 0;
            const pid_t got = ::waitpid(pid, &st, WUNTRACED);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            // Nobody is there to continue a stopped child but us.
            if (WIFSTOPPED(st)) {
                ::kill(pid, SIGCONT);
                continue;
            }
            status = st;
            break;
        }
    }

    if (had_terminal) take_back_terminal();
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    for (int i = 0; i < 3; ++i) sigaction(kIgnored[i], &old[i], nullptr);
    return status;
}

}  // namespace platform
