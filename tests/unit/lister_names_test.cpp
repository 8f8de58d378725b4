// The lister's rule for what is a trip file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "lister/trip_names.h"

namespace {

TEST(ListerNames, OneToEightCharactersWithoutADot) {
    const struct {
        std::string name;
        bool listed;
    } cases[] = {
        {"A", true},         {"KLAX", true},     {"ABCDEFGH", true},   {"trip 1", true},
        {"\xE9t\xE9", true}, {"", false},        {"ABCDEFGHI", false}, {"TRIP.LOG", false},
        {".hidden", false},  {".", false},       {"..", false},        {"TRIP.", false},
        {"a\nb", false},     {"\x1b[2J", false}, {"a\x7f", false},     {"a\tb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lister::is_trip_name(c.name), c.listed) << "name \"" << c.name << '"';
}

TEST(ListerNames, PlainFilesWithoutAnExecuteBit) {
    const struct {
        mode_t mode;
        bool listed;
    } cases[] = {
        {S_IFREG | 0644, true},  {S_IFREG | 0444, true},  {S_IFREG | 0600, true},
        {S_IFREG | 0755, false}, {S_IFREG | 0645, false}, {S_IFREG | 0654, false},
        {S_IFREG | 0744, false}, {S_IFDIR | 0755, false}, {S_IFDIR | 0644, false},
        {S_IFIFO | 0644, false}, {S_IFCHR | 0644, false}, {S_IFSOCK | 0644, false},
    };
    for (const auto& c : cases) {
        struct stat st {};
        st.st_mode = c.mode;
        EXPECT_EQ(lister::is_trip_file(st), c.listed) << std::oct << c.mode;
    }
}

}  // namespace
