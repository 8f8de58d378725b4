// The bare-name rule for names typed by the user, and replacing a file
// without losing the old one when writing fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/bare_name.h"
#include "platform/replace_file.h"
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

// A file that cannot be opened reads as an empty string.
std::string slurp(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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

}  // namespace
