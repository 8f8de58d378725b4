#pragma once
// The faults of a calculation as the screens raise them, in order: the
// help-line message of one that has it ("status:<message>"), then its dialog
// by name ("no_mp", "course_err", ...).
#include <string>
#include <vector>

#include "core/flight_calc.h"

inline const char* fault_name(CalcFault f) {
    switch (f) {
        case CalcFault::no_mp:
            return "no_mp";
        case CalcFault::no_airp:
            return "no_airp";
        case CalcFault::course_err:
            return "course_err";
        case CalcFault::AltitudeError:
            return "AltitudeError";
        case CalcFault::ElevationError:
            return "ElevationError";
        case CalcFault::no_data:
            return "no_data";
        case CalcFault::BadMilage:
            return "BadMilage";
        case CalcFault::file_error:
            return "file_error";
    }
    return "?";
}

inline std::vector<std::string> fault_calls(const CalcResult& r) {
    std::vector<std::string> out;
    for (const FaultReport& f : r.faults) {
        if (f.status) out.push_back(std::string("status:") + f.status);
        out.emplace_back(fault_name(f.fault));
    }
    return out;
}
