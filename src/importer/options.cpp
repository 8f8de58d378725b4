#include "importer/options.h"

#include <cmath>
#include <ctime>
#include <string_view>
#include <vector>

#include "route/grib_file.h"
#include "route/import_values.h"
#include "route/winds_aloft.h"

namespace importer {

std::string usage_text() {
    return "Usage: corvalo-import [options] ROUTE-FILE TRIPNAME\n"
           "       corvalo-import --dry-run [options] ROUTE-FILE\n"
           "Reads a route (GPX, Garmin .fpl, flight simulator .pln, X-Plane .fms, Little\n"
           "Navmap .lnmpln, FlightGear .fgfp or plain text NAME LAT LON lines) and writes\n"
           "it as a Corvalo trip file.\n"
           "  --date YYYY-MM-DD   date for the magnetic model (default: today, UTC)\n"
           "  --variation VALUE   this variation on every leg (4W, 12.5E, -4)\n"
           "  --wind DDD@SS       one wind, degrees true and knots, for every leg\n"
           "  --winds-aloft FILE  the wind of a winds-aloft bulletin for every leg, at\n"
           "  --station XXX         this station's forecast\n"
           "  --altitude FT         and this cruise altitude in feet\n"
           "  --winds-grib FILE   each leg's own wind from a forecast grid (a GRIB file)\n"
           "                        at --altitude FT, for a departure at\n"
           "  --time YYYY-MM-DDTHH:MMZ  (UTC; default: now)\n"
           "  --into DIR          write the trip into DIR (the route is read from here)\n"
           "  --split             a route of more than 8 legs as trips NAME1 to NAME9\n"
           "  --force             replace an existing trip\n"
           "  --dry-run           print the table, write nothing\n"
           "  --help, --version\n";
}

Parsed parse_options(int argc, const char* const* argv, Options* o, std::string* error) {
    std::vector<std::string> operands;
    bool date_given = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
            break;
        }
        if (arg.size() < 2 || arg[0] != '-' || arg == "-") {
            operands.push_back(arg);
            continue;
        }
        std::string value;
        bool has_value = false;
        if (const std::size_t eq = arg.find('=');
            arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            has_value = true;
        }
        auto take_value = [&]() -> bool {
            if (has_value) return true;
            if (i + 1 >= argc) {
                *error = "option " + arg + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto flag = [&](bool* f) {
            if (has_value) {
                *error = "option " + arg + " takes no value";
                return false;
            }
            *f = true;
            return true;
        };
        if (arg == "--help") return Parsed::help;
        if (arg == "--version") return Parsed::version;
        bool ok = true;
        if (arg == "--dry-run") {
            ok = flag(&o->dry_run);
        } else if (arg == "--force") {
            ok = flag(&o->force);
        } else if (arg == "--split") {
            ok = flag(&o->split);
        } else if (arg == "--date") {
            ok = take_value();
            if (ok && !route::parse_date(value, &o->year)) {
                *error = "--date '" + value + "' is not a date YYYY-MM-DD";
                ok = false;
            }
            o->date = value;
            date_given = true;
        } else if (arg == "--variation") {
            double v = 0;
            ok = take_value();
            if (ok && !route::parse_variation(value, &v)) {
                *error = "--variation '" + value + "' is not a variation such as 4W, 12.5E or -4";
                ok = false;
            }
            o->variation = v;
        } else if (arg == "--wind") {
            route::TrueWind w;
            ok = take_value();
            if (ok && !route::parse_wind(value, &w)) {
                *error = "--wind '" + value +
                         "' is not DDD@SS (direction true 0 to 360, speed 0 to 999 knots)";
                ok = false;
            }
            o->wind = w;
        } else if (arg == "--winds-aloft") {
            ok = take_value();
            o->winds_aloft = value;
            if (ok && value.empty()) {
                *error = "--winds-aloft needs a file name";
                ok = false;
            }
        } else if (arg == "--station") {
            ok = take_value();
            o->station = value;
            if (ok && !route::is_station_name(value)) {
                *error = "--station '" + value + "' is not a station: three letters or digits";
                ok = false;
            }
        } else if (arg == "--altitude") {
            int feet = 0;
            ok = take_value();
            if (ok && !route::parse_int(value, 5, &feet)) {
                *error = "--altitude '" + value + "' is not an altitude in feet (0 to 99999)";
                ok = false;
            }
            o->altitude = feet;
        } else if (arg == "--winds-grib") {
            ok = take_value();
            o->winds_grib = value;
            if (ok && value.empty()) {
                *error = "--winds-grib needs a file name";
                ok = false;
            }
        } else if (arg == "--time") {
            int64_t t = 0;
            ok = take_value();
            if (ok && !route::parse_time(value, &t)) {
                *error = "--time '" + value + "' is not a time YYYY-MM-DDTHH:MMZ (UTC)";
                ok = false;
            }
            o->time = t;
        } else if (arg == "--into") {
            ok = take_value();
            o->into = value;
            if (ok && value.empty()) {
                *error = "--into needs a directory";
                ok = false;
            }
        } else {
            *error = "unrecognised option '" + arg + "'";
            ok = false;
        }
        if (!ok) return Parsed::usage_error;
    }
    const bool grib = !o->winds_grib.empty();
    *error = route::grib_options_fault({.wind = o->wind.has_value(),
                                        .winds_aloft = !o->winds_aloft.empty(),
                                        .winds_grib = grib,
                                        .station = !o->station.empty(),
                                        .altitude = o->altitude.has_value(),
                                        .time = o->time.has_value()});
    if (!error->empty()) return Parsed::usage_error;
    if (!o->winds_aloft.empty() && (o->station.empty() || !o->altitude)) {
        *error = "--winds-aloft needs --station and --altitude";
        return Parsed::usage_error;
    }
    if (!grib && o->winds_aloft.empty() && (!o->station.empty() || o->altitude)) {
        *error = "--station and --altitude belong to --winds-aloft";
        return Parsed::usage_error;
    }
    if (!o->winds_aloft.empty() && o->wind) {
        *error = "--wind and --winds-aloft both give the wind: use one";
        return Parsed::usage_error;
    }
    const std::size_t want = o->dry_run ? 1 : 2;
    if (operands.size() < want || operands.size() > 2) {
        *error = operands.empty()         ? "no ROUTE-FILE given"
                 : operands.size() < want ? "no TRIPNAME given"
                                          : "too many arguments";
        return Parsed::usage_error;
    }
    o->route_file = operands[0];
    if (operands.size() > 1) o->trip_name = operands[1];
    if (!date_given) {
        o->date = route::today_utc();
        route::parse_date(o->date, &o->year);
    }
    if (grib && !o->time) o->time = std::time(nullptr) / 60;
    return Parsed::run;
}

}  // namespace importer
