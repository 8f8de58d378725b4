// Choosing the command processor and running a child through it.
#include "platform/command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "platform/child_group.h"
#include "support/scratch_dir.h"

namespace {

// The stream is a temporary, so the file is written and closed before chmod and before anything
// runs it. The explicit chmod makes the mode independent of the umask.
void script(const char* name, const char* body, mode_t mode = 0755) {
    std::ofstream(name) << "#!/bin/sh\n" << body << "\n";
    chmod(name, mode);
}

TEST(CommandProcessor, FirstExecutableOfComspecShellAndTheFallback) {
    ScratchDir dir;
    script("cmd", "exit 0");
    script("sh2", "exit 0");
    script("plain", "exit 0", 0644);
    // A directory normally has execute permission too, so that permission alone must not qualify a
    // candidate.
    std::filesystem::create_directory("dir");
    const std::string here = std::filesystem::current_path().string() + "/";
    // The table below keeps pointers into these strings, so they have to outlive it.
    const std::string cmd = here + "cmd", sh2 = here + "sh2", plain = here + "plain",
                      dir_path = here + "dir", none = here + "none";
    // Candidates are tried from left to right. One that is unset, empty, missing, not executable
    // or a directory is passed over, and an empty result means that the fallback failed too.
    const struct {
        const char *comspec, *shell, *fallback;
        std::string want;
    } cases[] = {
        {cmd.c_str(), sh2.c_str(), "/bin/sh", cmd},
        {nullptr, sh2.c_str(), "/bin/sh", sh2},
        {"", sh2.c_str(), "/bin/sh", sh2},
        {nullptr, nullptr, "/bin/sh", "/bin/sh"},
        {none.c_str(), sh2.c_str(), "/bin/sh", sh2},
        {plain.c_str(), nullptr, "/bin/sh", "/bin/sh"},
        {dir_path.c_str(), "", "/bin/sh", "/bin/sh"},
        {nullptr, nullptr, none.c_str(), ""},
        {plain.c_str(), dir_path.c_str(), plain.c_str(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::command_processor(c.comspec, c.shell, c.fallback), c.want)
            << (c.comspec ? c.comspec : "(unset)") << " / " << (c.shell ? c.shell : "(unset)");
}

TEST(CommandProcessor, RunsTheCommandWithDashC) {
    ScratchDir dir;
    // Each argument is printed with a bar after it, which makes the argument boundaries visible.
    // With no arguments printf still prints its format once, giving a single bar.
    script("proc", "printf '%s|' \"$@\" > args");
    EXPECT_EQ(platform::run_processor("./proc", "./morvik"), 0);
    std::string args;
    std::getline(std::ifstream("args"), args);
    EXPECT_EQ(args, "-c|./morvik|");
    EXPECT_EQ(platform::run_processor("./proc", nullptr), 0);
    std::getline(std::ifstream("args"), args);
    EXPECT_EQ(args, "|");
}

TEST(CommandProcessor, ExitStatusAndAProgramThatCannotStart) {
    ScratchDir dir;
    // The result is a raw wait status, so exit code 3 has to be taken out with the wait macros.
    int st = platform::run_processor("/bin/sh", "exit 3");
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 3);
    st = platform::run_processor("./missing", "true");
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 127);
}

// A Ctrl+C reaches the whole foreground group: the child may die of it, the
// waiting caller must not, and its own handling comes back afterwards.
TEST(CommandProcessor, InterruptDuringTheChildEndsOnlyTheChild) {
    // The handler is a lambda turned into a plain function pointer. It cannot capture, so the
    // counter is static.
    static int caught = 0;
    struct sigaction mine {
    }, before{};
    mine.sa_handler = [](int) { ++caught; };
    sigaction(SIGINT, &mine, &before);
    // $PPID is this test process, which must ignore both signals while it waits. The child then
    // interrupts itself and must die of it; had it inherited the ignoring, it would sleep and exit
    // normally.
    const int st = platform::run_processor("/bin/sh",
                                           "kill -INT $PPID; kill -QUIT $PPID; "
                                           "kill -INT $$; sleep 5");
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGINT) << st;
    EXPECT_EQ(caught, 0);
    // The handler runs before raise returns, so the count shows at once that it was put back.
    raise(SIGINT);
    EXPECT_EQ(caught, 1);
    sigaction(SIGINT, &before, nullptr);
}

TEST(CommandProcessor, AStoppedChildIsContinued) {
    // The child stops itself and reaches its exit only if the waiting caller continues it.
    const int st = platform::run_processor("/bin/sh", "kill -STOP $$; exit 4");
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 4);
}

// Whether `pid` has ended (a zombie nobody reaped yet counts), within a few seconds.
bool ends(pid_t pid) {
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    for (int i = 0; i < 500; ++i) {
        std::string line;
        if (!std::getline(std::ifstream(stat), line)) return true;
        const auto paren = line.rfind(')');
        if (paren != std::string::npos && line.compare(paren + 1, 3, " Z ") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// SIGTERM or SIGHUP while the child runs: the child's group is hung up at once
// (a group deaf to that is killed after a grace), the wait ends, and the
// caller's own handler hears the signal once, as if no child had been there.
TEST(CommandProcessor, AnEndingSignalEndsTheChildAndReachesTheCaller) {
    ScratchDir dir;
    const struct {
        const char* name;
        int sig;
        const char* trap;
        int child_ends_by;
    } cases[] = {
        {"SIGTERM", SIGTERM, "", SIGHUP},
        {"SIGHUP", SIGHUP, "", SIGHUP},
        {"a child deaf to the hang-up", SIGTERM, "trap '' HUP TERM; ", SIGKILL},
    };
    static int caught[NSIG];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        caught[c.sig] = 0;
        struct sigaction mine {
        }, before{};
        mine.sa_handler = [](int sig) { ++caught[sig]; };
        sigaction(c.sig, &mine, &before);
        // The sleep is in the child's group and outlives the shell unless ended.
        const std::string command = std::string(c.trap) + "sleep 30 & echo $! > sleeper; kill -" +
                                    (c.sig == SIGTERM ? "TERM" : "HUP") + " $PPID; wait";
        const auto start = std::chrono::steady_clock::now();
        const int st = platform::run_processor("/bin/sh", command.c_str());
        const auto took = std::chrono::steady_clock::now() - start;
        sigaction(c.sig, &before, nullptr);

        EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == c.child_ends_by) << st;
        EXPECT_LT(took, std::chrono::seconds(10));
        EXPECT_EQ(caught[c.sig], 1);
        EXPECT_EQ(platform::ending_signal(), c.sig);
        pid_t sleeper = 0;
        ASSERT_TRUE(std::ifstream("sleeper") >> sleeper);
        EXPECT_TRUE(ends(sleeper)) << "the child's own child still runs";
    }
}

}  // namespace
