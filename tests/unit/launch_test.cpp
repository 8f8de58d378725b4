// The launcher: which name makes the planner the launcher, which directory the environment
// chooses, the full check of the links, and when the stamp of that check lets a later start
// skip it, over a scratch tree of an installed data directory, a libexec directory and a
// working directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "launch/launcher.h"
#include "launch/links.h"
#include "launch/stamp.h"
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
    const fs::path self = fs::canonical("/proc/self/exe");
    ASSERT_TRUE(launch::find_installed("..", installed));
    EXPECT_EQ(installed.libexec, self.parent_path().string());
    EXPECT_EQ(installed.data, self.parent_path().parent_path().string()) << "made canonical";
    ASSERT_TRUE(launch::find_installed("no/such/share", installed));
    EXPECT_EQ(installed.data, self.parent_path().string() + "/no/such/share");
    ASSERT_TRUE(launch::find_installed("/nonexistent/share/corvalo", installed));
    EXPECT_EQ(installed.data, "/nonexistent/share/corvalo");
}

TEST(StampText, ReadsBackWhatItWritesAndNothingElse) {
    launch::StampRecord r;
    r.key = "1.2.0 /usr/libexec/corvalo morvik";
    r.data = {2049, 17, 1'700'000'000, 123};
    r.libexec = {2049, 18, 1'700'000'001, 999'999'999};
    r.entries = {{"c152d.dat", {2049, 40, 1'700'000'002, 5}}, {"a file", {2049, 41, 7, 0}}};
    const std::string text = launch::format_stamp(r);
    launch::StampRecord back;
    ASSERT_TRUE(launch::parse_stamp(text, back)) << text;
    EXPECT_EQ(back.key, r.key);
    EXPECT_EQ(back.data, r.data);
    EXPECT_EQ(back.libexec, r.libexec);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[1].name, "a file");
    EXPECT_EQ(back.entries[1].id, r.entries[1].id);

    const std::string head = r.key + "\ndata 1 2 3 4\nlibexec 1 2 3 4\n";
    const struct {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"no entries", head, true},
        {"the key alone, as an older launcher wrote it", r.key + "\n", false},
        {"empty", "", false},
        {"the last line without its newline", head + "1 2 3 4 x.dat", false},
        {"an entry without a name", head + "1 2 3 4 \n", false},
        {"a name with a slash", head + "1 2 3 4 ../x.dat\n", false},
        {"a name with a NUL", head + std::string("1 2 3 4 x\0y\n", 12), false},
        {"nanoseconds out of range", head + "1 2 3 1000000000 x.dat\n", false},
        {"a number missing", head + "1 2 3 x.dat\n", false},
        {"a sign", head + "1 -2 3 4 x.dat\n", false},
        {"the directories swapped", r.key + "\nlibexec 1 2 3 4\ndata 1 2 3 4\n", false},
        {"a directory with more numbers", r.key + "\ndata 1 2 3 4 5\nlibexec 1 2 3 4\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(launch::parse_stamp(c.text, back), c.ok) << c.what;
}

// A scratch installed tree (data files and morvik) and a working directory, open as `dir`.
class Links : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_EQ(scratch_.error(), "");
        const fs::path root = scratch_.path();
        for (const char* d : {"work", "share/corvalo/magnetic", "libexec/corvalo"})
            fs::create_directories(root / d);
        installed_.data = (root / "share/corvalo").string();
        installed_.libexec = (root / "libexec/corvalo").string();
        for (const char* name : {"c152d.dat", "c152pf.dat", "n152pf.dat"})
            spit(installed_.data + "/" + name, name);
        spit(installed_.libexec + "/morvik", "#!/bin/sh\n");
        fs::permissions(installed_.libexec + "/morvik", fs::perms::owner_all);
        dir_ = open(work().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(dir_, 0);
        key_ = launch::stamp_key("1.2.0", installed_.libexec, "morvik");
    }
    void TearDown() override { close(dir_); }

    std::string work() const { return scratch_.path() + "/work"; }
    fs::path at(const char* name) const { return fs::path(work()) / name; }

    // The full check and its stamp, as a start makes them.
    launch::LinkOutcome check() {
        launch::StampRecord r;
        r.key = key_;
        struct stat st {};
        stat(installed_.data.c_str(), &st);
        r.data = launch::identity_of(st);
        stat(installed_.libexec.c_str(), &st);
        r.libexec = launch::identity_of(st);
        launch::LinkOutcome out = launch::make_links(dir_, installed_, "morvik");
        r.entries = out.entries;
        if (out.ok) {
            EXPECT_TRUE(launch::write_stamp(dir_, r));
        }
        return out;
    }

    bool holds(time_t now = std::time(nullptr)) const {
        return launch::stamp_holds(dir_, key_, installed_.data, installed_.libexec, now);
    }

    // The links a check leaves: every installed file, by name, to its installed path.
    void expect_all_linked() {
        for (const char* name : {"c152d.dat", "c152pf.dat", "n152pf.dat"})
            EXPECT_EQ(fs::read_symlink(at(name)), fs::path(installed_.data) / name) << name;
        EXPECT_EQ(fs::read_symlink(at("morvik")), fs::path(installed_.libexec) / "morvik");
        EXPECT_FALSE(fs::exists(at("magnetic")));
    }

    ScratchDir scratch_{ScratchDir::Cwd::stay};
    launch::Installed installed_;
    int dir_ = -1;
    std::string key_;
};

TEST_F(Links, FirstCheckLinksEveryInstalledFileAndItsStampHolds) {
    const launch::LinkOutcome out = check();
    ASSERT_TRUE(out.ok) << out.error;
    expect_all_linked();
    EXPECT_EQ(out.entries.size(), 4u);
    EXPECT_TRUE(out.left.empty());
    EXPECT_TRUE(holds());
    // No scratch name is left beside them.
    for (const auto& e : fs::directory_iterator(work()))
        EXPECT_FALSE(e.path().filename().string().starts_with(launch::kScratchPrefix)) << e.path();
}

// What the pilot saves is none of the stamp's business; what it vouches for is.
TEST_F(Links, StampHoldsWhileWhatItRecordsHolds) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool holds;
    };
    const fs::path stamp = at(launch::kStampName);
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"a trip saved and a log printed",
         [&] {
             spit(at("KJOT"), std::string(312, 'T'));
             spit(at("KJOT.LOG"), "log\r\n\f");
         },
         true},
        {"a data link removed", [&] { fs::remove(at("c152d.dat")); }, false},
        {"morvik planted",
         [&] {
             fs::remove(at("morvik"));
             fs::create_symlink("/bin/true", at("morvik"));
         },
         false},
        {"a link replaced by the same link anew",
         [&] {
             fs::remove(at("n152pf.dat"));
             fs::create_symlink(installed_.data + "/n152pf.dat", at("n152pf.dat"));
         },
         false},
        {"a file added to the installed data", [&] { spit(installed_.data + "/z152pf.dat", "z"); },
         false},
        {"a program added beside the planner", [&] { spit(installed_.libexec + "/other", "z"); },
         false},
        {"the stamp dated tomorrow",
         [&] {
             fs::last_write_time(stamp, fs::file_time_type::clock::now() + std::chrono::hours(24));
         },
         false},
        {"the stamp a link to a copy of itself",
         [&] {
             fs::copy_file(stamp, at("copy"));
             fs::remove(stamp);
             fs::create_symlink("copy", stamp);
         },
         false},
        {"the stamp a FIFO, which must not hold the start up",
         [&] {
             fs::remove(stamp);
             ASSERT_EQ(mkfifo(stamp.c_str(), 0600), 0);
         },
         false},
        {"the stamp a directory",
         [&] {
             fs::remove(stamp);
             fs::create_directory(stamp);
         },
         false},
        {"the stamp gone", [&] { fs::remove(stamp); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(work())) fs::remove_all(e.path());
        for (const char* d : {"share/corvalo/z152pf.dat", "libexec/corvalo/other"})
            fs::remove(fs::path(scratch_.path()) / d);
        ASSERT_TRUE(check().ok);
        c.change();
        // Were the FIFO opened to be read as a file, the open would wait for ever: the alarm
        // ends the test instead.
        alarm(10);
        EXPECT_EQ(holds(), c.holds);
        alarm(0);
    }
}

TEST_F(Links, StampDoesNotHoldForAnotherKey) {
    ASSERT_TRUE(check().ok);
    for (const std::string& key : {launch::stamp_key("1.3.0", installed_.libexec, "morvik"),
                                   launch::stamp_key("1.2.0", "/elsewhere", "morvik"),
                                   launch::stamp_key("1.2.0", installed_.libexec, "morvik atlas")})
        EXPECT_FALSE(
            launch::stamp_holds(dir_, key, installed_.data, installed_.libexec, std::time(nullptr)))
            << key;
    EXPECT_FALSE(launch::stamp_holds(dir_, key_, installed_.data + "x", installed_.libexec,
                                     std::time(nullptr)));
}

// A later check puts right whatever changed, and leaves the user's own files alone.
TEST_F(Links, CheckRepairsLinksAndLeavesTheUsersFiles) {
    fs::create_symlink("/bin/true", at("morvik"));                    // planted
    fs::create_symlink("/nonexistent/c152d.dat", at("c152d.dat"));    // left by a moved install
    fs::create_symlink("/nonexistent/x999pf.dat", at("x999pf.dat"));  // a dropped data file
    fs::create_symlink(installed_.data + "/c152d.dat", at("c152pf.dat"));  // another file's
    spit(at("n152pf.dat"), "the user's own");
    spit(at("KJOT"), "trip");
    fs::create_symlink("/nonexistent/KJOT2", at("KJOT2"));  // not a name the launcher owns
    // What a killed start left, and what a running one is writing.
    spit(at(".corvalo-links.999999999"), "half a stamp");
    const std::string mine = std::string(launch::kScratchPrefix) + std::to_string(getppid());
    spit(at(mine.c_str()), "another start's");

    const launch::LinkOutcome out = check();
    ASSERT_TRUE(out.ok) << out.error;
    for (const char* name : {"c152d.dat", "c152pf.dat"})
        EXPECT_EQ(fs::read_symlink(at(name)), fs::path(installed_.data) / name) << name;
    EXPECT_EQ(fs::read_symlink(at("morvik")), fs::path(installed_.libexec) / "morvik");
    EXPECT_FALSE(fs::is_symlink(at("x999pf.dat")));
    EXPECT_EQ(out.left, std::vector<std::string>{"n152pf.dat"});
    EXPECT_EQ(slurp(at("n152pf.dat")), "the user's own");
    EXPECT_EQ(slurp(at("KJOT")), "trip");
    EXPECT_TRUE(fs::is_symlink(at("KJOT2")));
    EXPECT_FALSE(fs::exists(at(".corvalo-links.999999999")));
    EXPECT_EQ(slurp(at(mine.c_str())), "another start's");
    EXPECT_TRUE(holds());
    // The user's file then removed: the stamp no longer vouches, and the link is made.
    fs::remove(at("n152pf.dat"));
    EXPECT_FALSE(holds());
    ASSERT_TRUE(check().ok);
    expect_all_linked();
}

// The stamp is replaced, never written through: a link of its name to a file elsewhere leaves
// that file as it was.
TEST_F(Links, StampIsWrittenBesideAndRenamedOverItsName) {
    const std::string outside = scratch_.path() + "/outside";
    spit(outside, "not the launcher's");
    fs::create_symlink(outside, at(launch::kStampName));
    ASSERT_TRUE(check().ok);
    EXPECT_EQ(slurp(outside), "not the launcher's");
    EXPECT_FALSE(fs::is_symlink(at(launch::kStampName)));
    EXPECT_TRUE(holds());
}

// Starts at the same time each make the same links: none reports a link the other made as the
// user's own, and each succeeds.
TEST_F(Links, ChecksAtTheSameTimeAgree) {
    constexpr int kRounds = 20, kStarts = 4;
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& e : fs::directory_iterator(work())) fs::remove_all(e.path());
        std::vector<pid_t> children;
        for (int i = 0; i < kStarts; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const launch::LinkOutcome out = launch::make_links(dir_, installed_, "morvik");
                _exit(out.ok && out.left.empty() ? 0 : 1);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        expect_all_linked();
    }
}

// A start just after the one that wrote the stamp trusts it, also while a second turns: a file's
// time may be a clock tick ahead of time()'s second then. Over the turn of a second, again and
// again: the stamp removed and written by a full check, then a second start.
TEST_F(Links, AStampJustWrittenHoldsAsASecondTurns) {
    launch::Env env;
    const std::string work_dir = work();
    env.corvalo_home = work_dir.c_str();
    const launch::Build build{"1.2.0", "..", "morvik"};
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    const long to_turn_us = (1'000'000'000L - t.tv_nsec) / 1000;
    if (to_turn_us > 10'000) usleep(static_cast<useconds_t>(to_turn_us - 10'000));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40);
    std::string entered;
    int rounds = 0, distrusted = 0;
    while (std::chrono::steady_clock::now() < until) {
        ++rounds;
        fs::remove(at(launch::kStampName));
        ASSERT_TRUE(launch::set_up(env, installed_, build, false, entered));
        struct stat st {};
        ASSERT_EQ(lstat(at(launch::kStampName).c_str(), &st), 0);
        const launch::Identity written = launch::identity_of(st);
        ASSERT_TRUE(launch::set_up(env, installed_, build, false, entered));
        ASSERT_EQ(lstat(at(launch::kStampName).c_str(), &st), 0);
        distrusted += !(launch::identity_of(st) == written);
    }
    EXPECT_EQ(distrusted, 0) << "of " << rounds << " stamps";
}

TEST_F(Links, MissingDataDirectoryIsReported) {
    fs::remove_all(installed_.data);
    const launch::LinkOutcome out = launch::make_links(dir_, installed_, "morvik");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, "cannot read " + installed_.data + ": No such file or directory");
}

}  // namespace
