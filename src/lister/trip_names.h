#pragma once
// Which directory entries are trip files: plain files named by 1 to 8
// characters without a dot. Program files carry no extension here either, so
// a file with an execute bit is a program and not a trip.
#include <sys/stat.h>

#include <string_view>

namespace lister {

// 1 to 8 characters, no dot (so no extension and nothing hidden), and no
// control character that would garble the listing or steer the terminal.
bool is_trip_name(std::string_view name);

// The entry's own status (symbolic links followed) marks a trip file.
bool is_trip_file(const struct stat& st);

}  // namespace lister
