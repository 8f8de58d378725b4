#pragma once
// The flight log as one call: a flight's inputs in (the Performance Data
// choices, the route rows, where the aircraft data files are), the whole log
// or its faults out. It reads no global state and calls nothing above the
// core, so the screens, the command-line planner and the tests all make a
// log the same way; the screens then show the faults' dialogs or draw it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/flight_state.h"

struct FlightInputs {
    // 1-based positions in the lists of core/lists.h, as the form keeps
    // them: aircraftname, rpm, mp, cruise_alt, tmps (departure), tmps
    // (cruise), altim.
    int16_t num1 = 1, num2 = 4, num3 = 1, num4 = 2, num5 = 11, num6 = 9, num9 = 95;
    int16_t depart_elev = 0, arriv_elev = 0;  // ft, as typed
    nav segment[kRouteRows]{};
    std::string data_dir = ".";  // the directory of the *.dat files
};

// The dialogs a calculation can end in, by the names the screens give them.
enum class CalcFault : uint8_t {
    no_mp,
    no_airp,
    course_err,
    AltitudeError,
    ElevationError,
    no_data,
    BadMilage,
    file_error,
};

struct FaultReport {
    CalcFault fault;
    int segment = -1;              // 0-based route row of a course_err, else -1
    const char* status = nullptr;  // the help-line message shown before the dialog, if any
};

struct CalcResult {
    std::vector<FaultReport> faults;  // in the order the screens show them
    FlightState log;                  // every figure of the log; whole only when ok()
    bool ok() const { return faults.empty(); }
};

CalcResult calc_flight(const FlightInputs& in);
