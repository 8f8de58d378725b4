#include "plan/fault_text.h"

#include "core/inputs.h"
#include "core/lists.h"
#include "plan/figures.h"

namespace plan {

std::string fault_text(const FaultReport& f, const FlightInputs& in) {
    const std::string aircraft = selected_text(aircraftname, in.num1);
    switch (f.fault) {
        case CalcFault::no_mp:
            return "manifold pressure: the " + aircraft + " is flown with one: give --mp";
        case CalcFault::no_airp:
            return "aircraft: the " + aircraft + " has no manifold-pressure gauge: --mp must be 0";
        case CalcFault::course_err: {
            std::string where = "course or wind";
            if (f.segment >= 0 && f.segment < kRouteRows) {
                const nav& s = in.segment[f.segment];
                where = "leg " + std::to_string(f.segment + 1) + " (" + safe_text(segment_text(s)) +
                        "): course " + std::to_string(s.magnetic_crs) + ", wind " + wind_text(s);
            }
            return where +
                   ": courses and wind directions are 1 to 360, wind speeds 0 or more, and "
                   "the ground speed must be above 0";
        }
        case CalcFault::AltitudeError:
            return "cruise altitude: " + std::string(selected_text(cruise_alt, in.num4)) +
                   " ft cannot be planned: the climb and descent do not fit the route, or the "
                   "first or last ground speed is below 60 kt";
        case CalcFault::ElevationError:
            return "elevations: the departure (" + std::to_string(in.depart_elev) +
                   " ft) or arrival (" + std::to_string(in.arriv_elev) +
                   " ft) elevation is above the cruise altitude";
        case CalcFault::no_data:
            return "route: no segment, or a segment skipped between others";
        case CalcFault::BadMilage:
            return "route: a segment without a valid distance";
        case CalcFault::file_error:
            return std::string("aircraft data: ") +
                   (f.status ? f.status : "a data file is missing") + " (the *.dat files of the " +
                   aircraft + " in " +
                   (in.data_dir == "." ? std::string("the working directory") : in.data_dir) + ")";
    }
    return "the calculation failed";
}

}  // namespace plan
