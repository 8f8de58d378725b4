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
        for (bool utf8 : {true, false})
            EXPECT_EQ(lister::is_trip_name(c.name, utf8), c.listed)
                << "name \"" << c.name << "\" " << (utf8 ? "UTF-8" : "8-bit");
}

// A name the terminal would take for a control is not listed: the C1 controls
// (an 8-bit CSI, NEL, ...) and the bidirectional overrides and isolates that
// turn the text after them around. On a terminal of UTF-8 they are the code
// points; a byte of 0x80 to 0x9F outside a well-formed sequence is taken raw.
// In an 8-bit locale every byte is a character, so every byte 0x80 to 0x9F is
// a C1 control.
TEST(ListerNames, COneControlsAndBidiControlsAreControlCharacters) {
    const struct {
        const char* what;
        std::string name;
        bool utf8_listed, eight_bit_listed;
    } cases[] = {
        {"raw 8-bit CSI", "a\x9bJ", false, false},
        {"raw 0x80", "\x80", false, false},
        {"raw 0x9F", "ab\x9f", false, false},
        {"raw 0xA0", "a\xa0", true, true},
        {"U+009B CSI", "a\xc2\x9bJ", false, false},
        {"U+0085 NEL", "a\xc2\x85z", false, false},
        {"U+0080", "\xc2\x80", false, false},
        {"U+009F", "\xc2\x9f", false, false},
        {"U+00A0 no-break space", "a\xc2\xa0z", true, true},
        {"U+202A LRE", "a\xe2\x80\xaa", false, false},
        {"U+202E RLO", "gpj\xe2\x80\xaex", false, false},
        {"U+2029 paragraph separator, not an override", "\xe2\x80\xa9", true, false},
        {"U+202F, past the overrides", "\xe2\x80\xaf", true, false},
        {"U+2066 LRI", "\xe2\x81\xa6zz", false, false},
        {"U+2069 PDI", "ab\xe2\x81\xa9", false, false},
        {"U+2065, before the isolates", "\xe2\x81\xa5", true, false},
        {"U+206A, after them", "\xe2\x81\xaa", true, false},
        {"U+00DB, a 0x9B continuation byte", "\xc3\x9ble", true, false},
        {"U+00E9 in UTF-8", "\xc3\xa9t\xc3\xa9", true, true},
        {"U+009B overlong", "\xe0\x82\x9b", false, false},
        {"0x9B in a cut sequence", "\xe2\x9b", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lister::is_trip_name(c.name, true), c.utf8_listed) << "UTF-8";
        EXPECT_EQ(lister::is_trip_name(c.name, false), c.eight_bit_listed) << "8-bit";
    }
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
