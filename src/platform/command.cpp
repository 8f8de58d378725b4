#include "platform/command.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/child_group.h"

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

// Makes `pgid` the terminal's foreground. SIGTTOU, blocked, lets a caller
// that is not in the foreground do so.
void give_terminal(pid_t pgid) {
    sigset_t ttou{}, old{};
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    ::tcsetpgrp(STDIN_FILENO, pgid);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The child had the terminal's foreground, and an interactive shell moves it
// on to its own jobs; killed, it cannot give it back. The terminal is taken
// back here, or every later read of it would fail.
void take_back_terminal() {
    if (!owns_terminal()) give_terminal(::getpgrp());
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
    EndsWithProgram ends;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A process group of its own, in the terminal's foreground as a
        // shell's job is: the keys' signals are its own, and an ending
        // signal to the planner can end it and all it started.
        ::setpgid(0, 0);
        if (had_terminal) give_terminal(::getpid());
        // The child starts with the signals as a shell expects them, not as
        // the planner keeps them.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        for (int sig :
             {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGTSTP, SIGTTIN, SIGTTOU})
            sigaction(sig, &dfl, nullptr);
        sigprocmask(SIG_SETMASK, &old_mask, nullptr);
        // The terminal is all it gets: nothing of the planner's stays open.
        ::close_range(3, ~0U, 0);
        ::execv(processor.c_str(), argv);
        ::_exit(127);
    }

    int status = -1;
    if (pid > 0) {
        // Both sides set the group and the foreground: neither may act before it is so.
        ::setpgid(pid, pid);
        if (had_terminal) give_terminal(pid);
        ends.group(pid);
        status = wait_child(pid);
    }

    if (had_terminal) take_back_terminal();
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    for (int i = 0; i < 3; ++i) sigaction(kIgnored[i], &old[i], nullptr);
    return status;
}

}  // namespace platform
