#pragma once
// Which directory entries are trip files: plain files named by 1 to 8
// characters without a dot. Program files carry no extension here either, so
// a file with an execute bit is a program and not a trip.
#include <sys/stat.h>

#include <string_view>

namespace lister {

// 1 to 8 bytes, no dot (so no extension and nothing hidden), and no control
// character that would garble the listing or steer the terminal: none of C0
// or C1, no DEL, no bidirectional override or isolate. `utf8`: the terminal
// reads UTF-8, so a C1 control is U+0080 to U+009F, or a byte of 0x80 to
// 0x9F in no well-formed sequence; otherwise every byte of 0x80 to 0x9F is one.
bool is_trip_name(std::string_view name, bool utf8);

// The entry's own status (symbolic links followed) marks a trip file.
bool is_trip_file(const struct stat& st);

}  // namespace lister
