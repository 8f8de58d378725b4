#pragma once
// What can stop a log: the dialogs a calculation ends in, and one report of
// such a dialog as the screens show it.
#include <cstdint>

// The dialogs by the names the screens give them.
enum class CalcFault : uint8_t {
    no_mp,           // the aircraft needs a manifold pressure
    no_airp,         // the aircraft takes no manifold pressure
    course_err,      // a course or wind out of range, or no headway
    AltitudeError,   // the cruise altitude cannot be planned
    ElevationError,  // an airport above the cruise altitude
    no_data,         // no route, or a segment skipped
    BadMilage,       // a course without a distance, or a total that wraps
    file_error,      // a data file missing or damaged
};

struct FaultReport {
    CalcFault fault;
    int segment = -1;              // 0-based route row of a course_err, else -1
    const char* status = nullptr;  // the help-line message shown before the dialog, if any
};
