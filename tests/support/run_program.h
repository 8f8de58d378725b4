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

// `argv[0]` is found on the search path unless it holds a '/'. The program
// runs in `dir` (here when empty) with no input; its standard error goes with
// its output when `merged`.
inline ProgramRun run_program(const std::vector<std::string>& argv, const std::string& dir = "",
                              bool merged = false) {
    using namespace run_program_detail;
    ProgramRun r;
    const int out = scratch_file();
    const int err = merged ? out : scratch_file();
    if (out < 0 || err < 0 || argv.empty()) return r;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        if (in < 0 || (!dir.empty() && ::chdir(dir.c_str()) != 0)) _exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execvp(args[0], args.data());
        _exit(127);
    }
    int st = 0;
    if (pid > 0 && ::waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
    r.out = take(out);
    if (!merged) r.err = take(err);
    return r;
}
