#pragma once
// The full check of the working directory's links: each plain file of the installed data
// directory, and each linked program of the libexec directory, gets a link of its name to the
// installed copy, made in one pass with plain system calls. A link that leads to the installed
// file is right however it gets there; a wrong or dangling one is replaced in one step (a new
// link renamed over it), so no moment shows the name missing or as anything but a link; a file
// of the user's own where a link would go is left as it is, with a warning. Another start doing
// the same at the same time only makes the same links.
#include <string>
#include <vector>

#include "launch/stamp.h"

namespace launch {

struct Installed {
    std::string libexec;  // the planner's own directory, canonical
    std::string data;     // the aircraft data directory, canonical
};

struct LinkOutcome {
    bool ok = false;
    std::string error;                // why not, when !ok (strerror's text)
    std::vector<StampEntry> entries;  // what the stamp is to record, when ok
    std::vector<std::string> left;    // names of the user's own files where links would go
};

// Puts the links of the directory open as `dir` right. `programs` is the space-separated list
// of programs linked beside the data. Links of a data file's or a program's name left dangling
// by an upgrade go; scratch names of an earlier start that was killed go too. Stops at the first
// link that cannot be made.
LinkOutcome make_links(int dir, const Installed& installed, const char* programs);

}  // namespace launch
