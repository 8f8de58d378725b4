#pragma once
// corvalo-import's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "route/plan.h"

namespace importer {

struct Options {
    std::string route_file;
    std::string trip_name;  // as typed; checked by the trip-name rule later
    bool dry_run = false;
    bool force = false;
    bool split = false;
    std::string date;                     // YYYY-MM-DD as given; empty for today
    double year = 0;                      // the date as a decimal year
    std::optional<double> variation;      // east positive
    std::optional<route::TrueWind> wind;  // one wind for every leg
    // Or the wind of a winds-aloft bulletin: its file, the station's line
    // and the cruise altitude in feet.
    std::string winds_aloft;
    std::string station;
    std::optional<int32_t> altitude;
    // Or each leg's wind from a forecast grid (a GRIB file) at the altitude,
    // for a departure at `time` (minutes since 1970, UTC; now by default).
    std::string winds_grib;
    std::optional<int64_t> time;
    // Where the trips are written; empty for the current directory.
    std::string into;
};

enum class Parsed { run, help, version, usage_error };

// On usage_error, `error` says what is wrong in one line.
Parsed parse_options(int argc, const char* const* argv, Options* o, std::string* error);

std::string usage_text();

// What follows the one line of a usage error: the usage itself is --help's.
inline constexpr char kTryHelp[] = "Try 'corvalo-import --help'.\n";

}  // namespace importer
