#pragma once
// The flight log as one call: a flight's inputs in (the Performance Data
// choices, the route rows, where the aircraft data files are), the whole log
// or its faults out. It reads no global state and calls nothing above the
// core, so the screens, the command-line planner and the tests all make a
// log the same way; the screens then show the faults' dialogs or draw it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/calc_fault.h"
#include "core/flight_state.h"
#include "core/nav.h"

// The planner's own simplified wind triangle, or the exact one of
// core/exact_wind.h, asked for by name.
enum class WindTriangle : uint8_t { planner, exact };

struct FlightInputs {
    // 1-based positions in the lists of core/lists.h, as the form keeps
    // them: aircraftname, rpm, mp, cruise_alt, tmps (departure), tmps
    // (cruise), altim.
    int16_t num1 = 1, num2 = 4, num3 = 1, num4 = 2, num5 = 11, num6 = 9, num9 = 95;
    int16_t depart_elev = 0, arriv_elev = 0;  // ft, as typed
    nav segment[kRouteRows]{};
    std::string data_dir = ".";  // the directory of the *.dat files
    WindTriangle triangle = WindTriangle::planner;
};

struct CalcResult {
    std::vector<FaultReport> faults;  // in the order the screens show them
    // Every figure of the log, worked out from a zeroed record: whole only
    // when ok(), else as far as the calculation went (`r` is 1 then, and
    // `calcounter` is 1 either way, as PRINT wants it).
    FlightState log;
    bool ok() const { return faults.empty(); }
};

CalcResult calc_flight(const FlightInputs& in);
