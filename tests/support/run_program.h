#pragma once
// Runs a program to its end, as a shell would, and collects what it wrote:
// the one way the tests start a command that needs no terminal.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit (a signal, no start)
    std::string out;  // standard output, with standard error when merged
    std::string err;  // standard error when kept apart
};

namespace run_program_detail {

inline std::string take(int fd) {
    std::string text;
    char buf[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

inline int scratch_file() {
    char name[] = "/tmp/corvalo-run-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::unlink(name);
    return fd;
}

}  // namespace run_program_detail

// A program started and not yet waited for: two of them run side by side.
struct StartedProgram {
    pid_t pid = -1;
    int out = -1, err = -1;
    bool merged = false;
};

// `argv[0]` is found on the search path unless it holds a '/'. The program
// runs in `dir` (here when empty) with no input; its standard error goes with
// its output when `merged`, and its output to the file `stdout_to` instead
// when one is named (/dev/full, say).
inline StartedProgram start_program(const std::vector<std::string>& argv,
                                    const std::string& dir = "", bool merged = false,
                                    const std::string& stdout_to = "") {
    using namespace run_program_detail;
    StartedProgram p;
    p.merged = merged;
    p.out = scratch_file();
    p.err = merged ? p.out : scratch_file();
    if (p.out < 0 || p.err < 0 || argv.empty()) return p;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    p.pid = ::fork();
    if (p.pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = stdout_to.empty() ? p.out : ::open(stdout_to.c_str(), O_WRONLY);
        if (in < 0 || out < 0 || (!dir.empty() && ::chdir(dir.c_str()) != 0)) _exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(p.err, 2);
        ::execvp(args[0], args.data());
        _exit(127);
    }
    return p;
}

// Waits for the program and collects what it wrote.
inline ProgramRun finish_program(StartedProgram& p) {
    using namespace run_program_detail;
    ProgramRun r;
    int st = 0;
    if (p.pid > 0 && ::waitpid(p.pid, &st, 0) == p.pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
    if (p.out >= 0) r.out = take(p.out);
    if (!p.merged && p.err >= 0) r.err = take(p.err);
    p = StartedProgram{};
    return r;
}

inline ProgramRun run_program(const std::vector<std::string>& argv, const std::string& dir = "",
                              bool merged = false) {
    StartedProgram p = start_program(argv, dir, merged);
    return finish_program(p);
}
