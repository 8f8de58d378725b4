// The bare-name rule for names typed by the user, and replacing a file
// without losing the old one when writing fails or the save is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bare_name.h"
#include "platform/replace_file.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

// Spaces are allowed within a name but cannot make up all of it. A leading dot, either kind of
// slash and control characters are refused, while bytes above 0x7F pass.
TEST(BareName, AcceptsOnlyNamesOfTheCurrentDirectory) {
    struct Case {
        // A std::string carries its length, which lets the last case hold a zero byte in the
        // middle.
        std::string name;
        bool bare;
    };
    const Case cases[] = {
        {"TRIP", true},     {"KLAX1", true},
        {"a b", true},      {"TRIP.LOG", true},
        {"x", true},        {"\xE9t\xE9", true},
        {"", false},        {"      ", false},
        {" ", false},       {".", false},
        {"..", false},      {".hidden", false},
        {"../x", false},    {"a/b", false},
        {"/etc", false},    {"a\\b", false},
        {"a\tb", false},    {"a\nb", false},
        {"\x1b[2J", false}, {"a\x7f", false},
        {".LOG", false},    {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::is_bare_name(c.name), c.bare) << "name \"" << c.name << '"';
}

// The iterator leaves out the entries for the directory itself and its parent, so a leftover
// temporary file raises the count above 1.
size_t entries() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("."),
                                             std::filesystem::directory_iterator()));
}

// A stream whose writes all fail, as on a full file system.
std::FILE* failing_stream(std::FILE* real) {
    // The real stream is closed first because the one returned takes its place.
    std::fclose(real);
    cookie_io_functions_t io{};
    io.write = [](void*, const char*, size_t) -> ssize_t { return -1; };
    return fopencookie(nullptr, "w", io);
}

TEST(ReplaceFile, CommitReplacesAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    // The temporary stream closes at the end of the statement, so the old contents are on disk
    // before the replacement begins.
    std::ofstream("TRIP") << "old";
    platform::ReplacingFile f;
    ASSERT_TRUE(platform::replace_begin(f, "TRIP"));
    std::fputs("new contents", f.stream);
    EXPECT_EQ(slurp("TRIP"), "old");  // nothing visible before the commit
    ASSERT_TRUE(platform::replace_commit(f));
    EXPECT_EQ(slurp("TRIP"), "new contents");
    EXPECT_EQ(entries(), 1u);
}

TEST(ReplaceFile, FailedWritesOrAbortKeepTheOldFile) {
    ScratchDir dir;
    std::ofstream("TRIP") << "old";
    platform::set_replace_stream_filter(failing_stream);
    platform::ReplacingFile f;
    ASSERT_TRUE(platform::replace_begin(f, "TRIP"));
    // Short output normally stays in the stdio buffer, so the failure appears only when the commit
    // flushes or closes the stream. The commit has to notice it there and keep the old file.
    std::fputs("new contents", f.stream);
    EXPECT_FALSE(platform::replace_commit(f));
    // The second half needs a working stream again, so that the abort alone is what keeps the old
    // contents.
    platform::set_replace_stream_filter(nullptr);
    EXPECT_EQ(slurp("TRIP"), "old");
    EXPECT_EQ(entries(), 1u);

    // The same object can begin a new replacement after a failed commit.
    ASSERT_TRUE(platform::replace_begin(f, "TRIP"));
    std::fputs("new contents", f.stream);
    platform::replace_abort(f);
    EXPECT_EQ(slurp("TRIP"), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST(ReplaceFile, CreatesANewFile) {
    ScratchDir dir;
    platform::ReplacingFile f;
    // No file of that name exists yet, and beginning a replacement must not require one.
    ASSERT_TRUE(platform::replace_begin(f, "NEW"));
    std::fputs("x", f.stream);
    ASSERT_TRUE(platform::replace_commit(f));
    EXPECT_EQ(slurp("NEW"), "x");
    EXPECT_TRUE(std::filesystem::status("NEW").permissions() !=
                std::filesystem::perms::owner_read);  // not mkstemp's private 0600 alone
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator("."))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Both kinds of temporary file: unnamed where the file system has them, and
// the named ones of a file system without.
class ReplaceFileEither : public ::testing::TestWithParam<bool> {
   protected:
    void SetUp() override { platform::set_replace_unnamed_files(GetParam()); }
    void TearDown() override { platform::set_replace_unnamed_files(true); }
};
INSTANTIATE_TEST_SUITE_P(Temporaries, ReplaceFileEither, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "unnamed" : "named"; });

// A save killed half way, in a child, as kill -9 would end the planner.
void killed_save(const char* target) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::ReplacingFile f;
        if (platform::replace_begin(f, target)) {
            std::fputs("half of the new contents", f.stream);
            std::fflush(f.stream);
        }
        ::raise(SIGKILL);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
}

TEST(ReplaceFile, AKilledSaveLeavesNoTemporaryFile) {
    ScratchDir dir;
    std::ofstream("TRIP") << "old";
    killed_save("TRIP");
    EXPECT_EQ(names(), std::vector<std::string>{"TRIP"});
    EXPECT_EQ(slurp("TRIP"), "old");
}

// What killed saves left (here, or before unnamed files were used) goes with
// the next save of that name; nothing that is not a temporary of it goes.
TEST_P(ReplaceFileEither, TheNextSaveRemovesTheTemporariesKilledSavesLeft) {
    ScratchDir dir;
    if (!GetParam()) killed_save("TRIP");
    for (const char* stale : {".TRIP.a1B2c3", ".TRIP.XXXXXX"}) std::ofstream(stale) << "stale";
    const std::vector<std::string> kept = {
        ".TRIP.LOG.a1B2c3",  // a log's temporary, not the trip's
        ".TRIP.a1B2c",      ".TRIP.a1B2c3d", ".TRIP.a1-2c3", ".TRIPX.a1B2c3", "TRIP.a1B2c3",
    };
    for (const std::string& k : kept) std::ofstream(k) << "keep";
    std::filesystem::create_directory(".TRIP.dir123");
    std::filesystem::create_symlink("TRIP.a1B2c3", ".TRIP.link12");

    platform::ReplacingFile f;
    ASSERT_TRUE(platform::replace_begin(f, "TRIP"));
    std::fputs("new", f.stream);
    ASSERT_TRUE(platform::replace_commit(f));

    std::vector<std::string> want = kept;
    want.insert(want.end(), {".TRIP.dir123", ".TRIP.link12", "TRIP"});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names(), want);
    EXPECT_EQ(slurp("TRIP"), "new");
}

// The mode of the new file, for Save Trip and the log as for the importer: a
// plain file's read and write bits, never what a link points to, never an
// execute or set-ID bit.
TEST(ReplaceFile, TheNewFileGetsAPlainDataMode) {
    ScratchDir dir;
    std::ofstream("tool") << "#!/bin/sh\n";
    ::chmod("tool", 04755);
    std::filesystem::create_symlink("tool", "LINK");
    const mode_t mask = ::umask(027);
    struct Case {
        const char* target;
        mode_t before;  // 0: no file, or the link as made above
        mode_t after;
    } const cases[] = {
        {"NEW", 0, 0640}, {"MINE", 0604, 0604}, {"RUN", 06775, 0664}, {"LINK", 0, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        if (c.before) {
            std::ofstream(c.target) << "old";
            ::chmod(c.target, c.before);
        }
        platform::ReplacingFile f;
        ASSERT_TRUE(platform::replace_begin(f, c.target));
        std::fputs("new", f.stream);
        ASSERT_TRUE(platform::replace_commit(f));
        struct stat st {};
        ASSERT_EQ(::lstat(c.target, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.after);
    }
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat("tool", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 04755u);
}

// A save killed between naming its complete temporary and the rename leaves
// a whole hidden copy: the next save of any file here removes it once no save
// can still own it, and never a fresh one, which a save running now may.
TEST(ReplaceFile, TheNextSaveOfAnyNameRemovesOldTemporariesOfOthers) {
    ScratchDir dir;
    for (const char* name : {".OTHER.a1B2c3", ".TRIP.LOG.Zz9Yy8", ".FRESH.a1B2c3", ".keep.me"})
        std::ofstream(name) << "copy";
    const auto hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".OTHER.a1B2c3", ".TRIP.LOG.Zz9Yy8", ".keep.me"})
        std::filesystem::last_write_time(name, hour_ago);

    platform::ReplacingFile f;
    ASSERT_TRUE(platform::replace_begin(f, "NEW"));
    std::fputs("new", f.stream);
    ASSERT_TRUE(platform::replace_commit(f));
    EXPECT_EQ(names(), (std::vector<std::string>{".FRESH.a1B2c3", ".keep.me", "NEW"}));
}

// A path names the file in another directory: the temporary file, the stale
// ones removed and the synced directory are all that directory's.
TEST_P(ReplaceFileEither, APathIsReplacedInItsOwnDirectory) {
    ScratchDir dir;
    std::filesystem::create_directory("sub");
    std::ofstream("sub/KNEE.pdf") << "old";
    std::ofstream("sub/.KNEE.pdf.a1B2c3") << "stale";
    platform::ReplacingFile f;
    ASSERT_TRUE(platform::replace_begin(f, "sub/KNEE.pdf"));
    std::fputs("new", f.stream);
    ASSERT_TRUE(platform::replace_commit(f));
    EXPECT_EQ(slurp("sub/KNEE.pdf"), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"sub"});
    std::vector<std::string> in_sub;
    for (const auto& e : std::filesystem::directory_iterator("sub"))
        in_sub.push_back(e.path().filename().string());
    EXPECT_EQ(in_sub, std::vector<std::string>{"KNEE.pdf"});

    EXPECT_FALSE(platform::replace_begin(f, "sub/"));  // a directory, no file name
}

// Each sync a save asks for: whether of a directory, and what the target
// held at that moment.
struct Sync {
    bool directory;
    std::string target;
    bool operator==(const Sync&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Sync& s) {
        return os << (s.directory ? "directory" : "file") << " with TRIP \"" << s.target << '"';
    }
};
std::vector<Sync> syncs;
int failing_directory_sync = 0;

int recording_sync(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    syncs.push_back({S_ISDIR(st.st_mode), slurp("TRIP")});
    if (S_ISDIR(st.st_mode) && failing_directory_sync) {
        errno = failing_directory_sync;
        return -1;
    }
    return ::fsync(fd);
}

// The new file is synced before the rename, its directory after it: until
// then a power cut may lose the new name. A directory that cannot be synced
// is a failed save.
TEST_P(ReplaceFileEither, TheDirectoryIsSyncedAfterTheRename) {
    ScratchDir dir;
    std::ofstream("TRIP") << "old";
    platform::set_replace_sync(recording_sync);
    syncs.clear();
    platform::ReplacingFile f;
    ASSERT_TRUE(platform::replace_begin(f, "TRIP"));
    std::fputs("new", f.stream);
    EXPECT_TRUE(platform::replace_commit(f));
    EXPECT_EQ(syncs, (std::vector<Sync>{{false, "old"}, {true, "new"}}));

    failing_directory_sync = EIO;
    ASSERT_TRUE(platform::replace_begin(f, "TRIP"));
    std::fputs("newer", f.stream);
    EXPECT_FALSE(platform::replace_commit(f));
    failing_directory_sync = 0;
    platform::set_replace_sync(nullptr);
    EXPECT_EQ(names(), std::vector<std::string>{"TRIP"});
}

}  // namespace
