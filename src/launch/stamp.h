#pragma once
// The stamp `.corvalo-links` in the working directory records what the last full check of the
// links found there: for each name it looked at (the links it made or found right, and a file of
// the user's own where a link would go), the entry's inode and change time; and the same of the
// installed data and libexec directories. While every entry still has its identity, nothing
// there was replaced since (a link cannot be changed in place, and renaming or planting one
// gives another inode and change time), so the planner may start without the check. Files the
// pilot saves are not in the record and do not spoil it.
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace launch {

constexpr const char* kStampName = ".corvalo-links";
// Stamps and links being written carry this prefix; a full check removes any left behind.
constexpr const char* kScratchPrefix = ".corvalo-links.";

// Which entry a name is: the kernel's inode and its change time, which no one can set back.
struct Identity {
    std::uint64_t dev = 0, ino = 0;
    std::int64_t ctime_sec = 0, ctime_nsec = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};
Identity identity_of(const struct stat& st);

struct StampEntry {
    std::string name;
    Identity id;
};

struct StampRecord {
    std::string key;  // the version, the canonical libexec directory and the linked programs
    Identity data, libexec;
    std::vector<StampEntry> entries;
};

// The version, the libexec directory and the programs linked beside the data, spaced.
std::string stamp_key(const char* version, const std::string& libexec, const char* programs);

// The record as the stamp's text, and back. Parsing refuses anything that format would not
// write (a name is the rest of its line, and neither empty nor holding a slash).
std::string format_stamp(const StampRecord& record);
bool parse_stamp(std::string_view text, StampRecord& out);

// True when the stamp in the directory open as `dir` is a regular file dated no later than
// `now` (a second's slack for the clocks), its key is `key`, the installed directories are the ones
// it names, and every entry it records is still there with its identity. Anything else means a full
// check; the stamp is never followed through a link nor opened so that a FIFO could hold the start
// up.
bool stamp_holds(int dir, const std::string& key, const std::string& data,
                 const std::string& libexec, time_t now);

// Writes the stamp as every save is written: a new file beside it, renamed over the name, so a
// link or FIFO of that name is replaced, never written through. False when it could not be;
// then no stamp is left, and the next start makes a full check.
bool write_stamp(int dir, const StampRecord& record);

}  // namespace launch
