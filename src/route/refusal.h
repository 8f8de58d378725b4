#pragma once
// Why an input is refused and where: the one report of every reader of
// outside text (the route readers, the winds-aloft bulletin) and of the
// importer around them.
#include <string>
#include <string_view>

namespace route {

struct Refusal {
    std::string message;
    std::string file;  // as the user named it; empty where the fault has no file
    int line = 0;      // 1-based; 0 when the fault is the file's as a whole
    int column = 0;    // 1-based; 0 when no one column is to blame
};

// The one line a program prints for it, without its newline:
// "PROGRAM: FILE:LINE:COLUMN: MESSAGE", leaving out what the refusal lacks,
// made safe for the terminal.
std::string refusal_line(std::string_view program, const Refusal& r);

}  // namespace route
