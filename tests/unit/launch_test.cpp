// The launcher's quick start: which name makes the planner the launcher, which directory the
// environment chooses, and when the stamp of the last full check lets the planner go straight
// on in the working directory, over a scratch tree whose times the cases set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "launch/quick_start.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Launcher, IsThePlannerStartedAsCorvalo) {
    struct Case {
        const char* argv0;
        bool launcher;
    } const cases[] = {
        {"corvalo", true},
        {"/usr/bin/corvalo", true},
        {"./corvalo", true},
        {"talvern", false},
        {"/usr/libexec/corvalo/talvern", false},  // a directory of that name is not the name
        {"corvalo-setup", false},
        {"xcorvalo", false},
        {"corvalo/", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launch::started_as_launcher(c.argv0), c.launcher)
            << (c.argv0 ? c.argv0 : "(null)");
}

TEST(Launcher, WorkingDirectoryByTheEnvironment) {
    struct Case {
        const char* what;
        launch::Env env;
        std::string work;  // empty: HOME is needed and missing
    } const cases[] = {
        {"CORVALO_HOME wins", {"/w", "/x", "/h"}, "/w"},
        {"a relative CORVALO_HOME stays relative", {"trips", nullptr, "/h"}, "trips"},
        {"CORVALO_HOME without HOME", {"/w", nullptr, nullptr}, "/w"},
        {"an empty CORVALO_HOME counts as unset", {"", "/x", "/h"}, "/x/corvalo"},
        {"an absolute XDG_DATA_HOME", {nullptr, "/x", "/h"}, "/x/corvalo"},
        {"XDG_DATA_HOME without HOME", {nullptr, "/x", nullptr}, "/x/corvalo"},
        {"a relative XDG_DATA_HOME is ignored", {nullptr, "x", "/h"}, "/h/.local/share/corvalo"},
        {"an empty XDG_DATA_HOME is ignored", {nullptr, "", "/h"}, "/h/.local/share/corvalo"},
        {"HOME alone", {nullptr, nullptr, "/h"}, "/h/.local/share/corvalo"},
        {"HOME unset", {nullptr, nullptr, nullptr}, ""},
        {"HOME empty", {nullptr, nullptr, ""}, ""},
        {"HOME unset and XDG_DATA_HOME relative", {"", "x", nullptr}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(launch::working_dir(c.env), c.work) << c.what;
}

TEST(Launcher, DataDirectoryIsFoundFromThePlannersOwnPlace) {
    launch::Installed installed;
    ASSERT_TRUE(launch::find_installed("../../share/corvalo", installed));
    const fs::path self = fs::canonical("/proc/self/exe");
    EXPECT_EQ(installed.libexec, self.parent_path().string());
    EXPECT_EQ(installed.data, self.parent_path().string() + "/../../share/corvalo");
    ASSERT_TRUE(launch::find_installed("/opt/share/corvalo", installed));
    EXPECT_EQ(installed.data, "/opt/share/corvalo");
}

// A working directory, an installed data directory and a libexec directory, each with its own
// modification time, and the stamp in the working directory.
class Stamp : public ::testing::Test {
   protected:
    static constexpr time_t kAt = 1'700'000'000;

    void SetUp() override {
        ASSERT_EQ(scratch_.error(), "");
        for (const char* d : {"work", "share/corvalo", "libexec/corvalo"})
            fs::create_directories(fs::path(scratch_.path()) / d);
        installed_.libexec = scratch_.path() + "/libexec/corvalo";
        installed_.data = scratch_.path() + "/share/corvalo";
        key_ = launch::stamp_key("1.2.0", installed_.libexec, "morvik");
    }

    std::string work() const { return scratch_.path() + "/work"; }
    std::string stamp() const { return work() + "/" + launch::kStampName; }

    static void set_time(const std::string& path, time_t sec, long nsec = 0) {
        const timespec times[2] = {{sec, nsec}, {sec, nsec}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }

    bool current() const {
        const int dir = open(work().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(dir, 0);
        const bool ok = launch::links_current(dir, key_, installed_);
        close(dir);
        return ok;
    }

    ScratchDir scratch_{ScratchDir::Cwd::stay};
    launch::Installed installed_;
    std::string key_;
};

TEST_F(Stamp, TrustedOnlyWhenItsKeyMatchesAndItIsNewerThanEverythingItCovers) {
    enum class Kind { file, none, directory, fifo };
    struct Time {
        time_t sec;
        long nsec = 0;
    };
    struct Case {
        const char* what;
        bool current;
        Kind kind = Kind::file;
        std::optional<std::string> text = std::nullopt;  // the key and a newline when unset
        Time stamp = {kAt + 10}, dot = {kAt}, data = {kAt}, libexec = {kAt};
    };
    const std::string other_place = "1.2.0 " + scratch_.path() + "/libexec/corvalo2 morvik\n";
    const Case cases[] = {
        {.what = "the key, newer than all", .current = true},
        {.what = "the key, then lines of anything", .current = true, .text = key_ + "\nx\ny"},
        {.what = "no stamp", .current = false, .kind = Kind::none},
        {.what = "a directory of that name", .current = false, .kind = Kind::directory},
        {.what = "a fifo of that name, which must not hold the start up",
         .current = false,
         .kind = Kind::fifo},
        {.what = "empty", .current = false, .text = ""},
        {.what = "another version",
         .current = false,
         .text = "1.1.0 " + installed_.libexec + " morvik\n"},
        {.what = "another place", .current = false, .text = other_place},
        {.what = "other programs", .current = false, .text = key_ + " atlas\n"},
        {.what = "the key cut short", .current = false, .text = key_.substr(0, key_.size() - 1)},
        {.what = "the key without its newline", .current = false, .text = key_},
        {.what = "older than the directory", .current = false, .dot = {kAt + 20}},
        {.what = "in the directory's second, if later in it",
         .current = false,
         .stamp = {kAt, 900'000'000},
         .dot = {kAt, 100'000'000},
         .data = {kAt - 10},
         .libexec = {kAt - 10}},
        {.what = "in the second after the directory's, if only just",
         .current = true,
         .stamp = {kAt + 1},
         .dot = {kAt, 999'999'999}},
        {.what = "in the data's second, if later in it",
         .current = false,
         .stamp = {kAt, 900'000'000},
         .dot = {kAt - 10},
         .data = {kAt, 100'000'000},
         .libexec = {kAt - 10}},
        {.what = "in the programs' second, if later in it",
         .current = false,
         .stamp = {kAt, 900'000'000},
         .dot = {kAt - 10},
         .data = {kAt - 10},
         .libexec = {kAt, 100'000'000}},
        {.what = "older than the data", .current = false, .data = {kAt + 20}},
        {.what = "older than the programs", .current = false, .libexec = {kAt + 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(stamp());
        switch (c.kind) {
            case Kind::file:
                spit(stamp(), c.text ? *c.text : key_ + "\n");
                set_time(stamp(), c.stamp.sec, c.stamp.nsec);
                break;
            case Kind::none:
                break;
            case Kind::directory:
                fs::create_directory(stamp());
                break;
            case Kind::fifo:
                ASSERT_EQ(mkfifo(stamp().c_str(), 0600), 0);
                break;
        }
        set_time(work(), c.dot.sec, c.dot.nsec);
        set_time(installed_.data, c.data.sec, c.data.nsec);
        set_time(installed_.libexec, c.libexec.sec, c.libexec.nsec);
        // Were the fifo opened to be read like a file, the open would wait for a writer for
        // ever: the alarm ends the test instead.
        alarm(10);
        EXPECT_EQ(current(), c.current);
        alarm(0);
    }
}

TEST_F(Stamp, MissingInstalledDirectoriesAreNoMatch) {
    spit(stamp(), key_ + "\n");
    set_time(stamp(), kAt + 10);
    set_time(work(), kAt);
    set_time(installed_.libexec, kAt);
    fs::remove(installed_.data);
    EXPECT_FALSE(current());
}

// Entering the working directory changes the process only when the links are current: the
// setup script that takes over otherwise must find the caller's directory, from which a
// relative CORVALO_HOME is taken, and the caller's PWD.
TEST_F(Stamp, WorkingDirectoryIsEnteredOnlyWhenCurrent) {
    const fs::path before = fs::current_path();
    const char* pwd = std::getenv("PWD");
    const std::string old_pwd = pwd ? pwd : "";
    struct Case {
        const char* what;
        const char* corvalo_home;
        time_t dot;
        bool entered;
    };
    const std::string absolute = work();
    const Case cases[] = {
        {"current", absolute.c_str(), kAt, true},
        {"current, by a relative CORVALO_HOME", "work", kAt, true},
        {"changed since the stamp", absolute.c_str(), kAt + 20, false},
        {"no such directory", "nowhere", kAt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::current_path(scratch_.path());
        setenv("PWD", scratch_.path().c_str(), 1);
        spit(stamp(), key_ + "\n");
        set_time(stamp(), kAt + 10);
        set_time(work(), c.dot);
        set_time(installed_.data, kAt);
        set_time(installed_.libexec, kAt);
        const launch::Env env{c.corvalo_home, nullptr, "/nonexistent"};
        EXPECT_EQ(launch::enter_if_current(env, key_, installed_), c.entered);
        const std::string entered = fs::canonical(work()).string();
        EXPECT_EQ(fs::current_path().string(),
                  c.entered ? entered : fs::canonical(scratch_.path()).string());
        EXPECT_EQ(std::string(std::getenv("PWD")), c.entered ? entered : scratch_.path());
    }
    fs::current_path(before);
    setenv("PWD", old_pwd.c_str(), 1);
}

}  // namespace
