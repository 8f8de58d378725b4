#pragma once
// corvalo-plan's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "plan/flight_plan.h"

namespace plan {

enum class Format { log, form, csv, json };

struct PlanOptions {
    std::string operand;  // a trip name, or a route file
    // The Performance Data choices as typed; unset ones keep the form's start values.
    std::optional<std::string> aircraft, rpm, mp, altitude, temp_departure, temp_cruise, altimeter;
    std::optional<int16_t> elev_departure, elev_arrival;
    WindTriangle triangle = WindTriangle::planner;
    std::optional<double> fuel, taxi;
    double reserve_min = 30;
    std::optional<int> departure;  // minutes after midnight, UTC
    Format format = Format::log;
    std::string output;  // -o FILE; empty for standard output
    std::string pdf;     // --pdf FILE: the kneeboard as well; empty for none
    std::string paper;   // --paper, a name paper_by_name knows; empty for A5
    std::string save;    // --save NAME
    // The working directory: its trips and data files, where --save writes;
    // empty for the current one. Route files and -o stay relative to the
    // current directory.
    std::string into;
    std::string list;  // --list WHAT
    // The route importer's options, for a route file.
    std::string date;
    std::optional<std::string> variation, wind;
    std::string winds_aloft, station;
    // Or each leg's own wind from a forecast grid at --altitude, for a
    // departure at `time` (minutes since 1970, UTC; now by default).
    std::string winds_grib;
    std::optional<int64_t> time;
};

enum class Parsed { run, list, help, version, usage_error };

// On usage_error, `error` says what is wrong in one line.
Parsed parse_options(int argc, const char* const* argv, PlanOptions* o, std::string* error);

std::string usage_text();

// The form's choices for `--list WHAT` (the manifold pressures of the aircraft
// chosen, where one is); false with `error` set for a list it does not know.
bool list_text(const PlanOptions& o, std::string* text, std::string* error);

// The options' choices as the form's list positions, with a note for each
// value mapped from other units; false with `error` naming the option.
bool choose_inputs(const PlanOptions& o, PlanInputs* in, std::string* error);

}  // namespace plan
