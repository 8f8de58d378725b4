#pragma once
// A recorder in the calculation's services: every dialog, the diskette
// check, the help-line message and the drawing of the log are logged here in
// the order the calculation raises them.
#include <string>
#include <vector>

namespace calc_recorder {

// "no_mp", "course_err", ..., "ReadAorB", "status:<message>", "draw_flight_log".
extern std::vector<std::string> calls;

// What the diskette check writes into its answer slot (non-zero: go ahead).
extern int readaorb_answer;

// Puts the recorder in, clears the log and makes the diskette check answer "go ahead".
void reset();

// The calls with the diskette check left out, which most tests do not care for.
std::vector<std::string> reports();

}  // namespace calc_recorder
