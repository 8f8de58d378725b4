// Choosing the command processor and running a child through it.
#include "platform/command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <string>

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

}  // namespace
