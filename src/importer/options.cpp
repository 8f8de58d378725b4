#include "importer/options.h"

#include <cmath>
#include <ctime>
#include <string_view>
#include <vector>

#include "route/number.h"
#include "route/winds_aloft.h"

namespace importer {

namespace {

bool parse_int(std::string_view s, int digits_max, int* out) {
    if (s.empty() || static_cast<int>(s.size()) > digits_max) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

}  // namespace

bool parse_variation(const std::string& text, double* out) {
    std::string_view s = text;
    double sign = 1;
    if (!s.empty() && (s.back() == 'E' || s.back() == 'e' || s.back() == 'W' || s.back() == 'w')) {
        sign = (s.back() == 'W' || s.back() == 'w') ? -1 : 1;
        s.remove_suffix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
    }
    double v = 0;
    // A blank would be trimmed off the number: "4 W" is no chart's variation.
    if (s.find_first_of(" \t") != std::string_view::npos || !route::parse_number(s, &v) ||
        std::fabs(v) > 180.0)
        return false;
    *out = sign * v;
    return true;
}

bool parse_wind(const std::string& text, route::TrueWind* out) {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) return false;
    int dir = 0, speed = 0;
    if (!parse_int(std::string_view(text).substr(0, at), 3, &dir) || dir > 360) return false;
    if (!parse_int(std::string_view(text).substr(at + 1), 3, &speed)) return false;
    *out = route::TrueWind{static_cast<double>(dir), static_cast<double>(speed)};
    return true;
}

bool parse_date(const std::string& text, double* year) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int y = 0, m = 0, d = 0;
    const std::string_view s = text;
    if (!parse_int(s.substr(0, 4), 4, &y) || !parse_int(s.substr(5, 2), 2, &m) ||
        !parse_int(s.substr(8, 2), 2, &d))
        return false;
    return route::decimal_year(y, m, d, year);
}

std::string today_utc() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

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
            if (ok && !parse_date(value, &o->year)) {
                *error = "--date '" + value + "' is not a date YYYY-MM-DD";
                ok = false;
            }
            o->date = value;
            date_given = true;
        } else if (arg == "--variation") {
            double v = 0;
            ok = take_value();
            if (ok && !parse_variation(value, &v)) {
                *error = "--variation '" + value + "' is not a variation such as 4W, 12.5E or -4";
                ok = false;
            }
            o->variation = v;
        } else if (arg == "--wind") {
            route::TrueWind w;
            ok = take_value();
            if (ok && !parse_wind(value, &w)) {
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
            if (ok && !parse_int(value, 5, &feet)) {
                *error = "--altitude '" + value + "' is not an altitude in feet (0 to 99999)";
                ok = false;
            }
            o->altitude = feet;
        } else if (arg == "--into") {
            ok = take_value();
            o->into = value;
            if (ok && value.empty()) {
                *error = "--into needs a directory";
                ok = false;
            }
        } else if (arg == "--input-dir") {
            ok = take_value();
            o->input_dir = value;
        } else {
            *error = "unrecognised option '" + arg + "'";
            ok = false;
        }
        if (!ok) return Parsed::usage_error;
    }
    if (!o->winds_aloft.empty() && (o->station.empty() || !o->altitude)) {
        *error = "--winds-aloft needs --station and --altitude";
        return Parsed::usage_error;
    }
    if (o->winds_aloft.empty() && (!o->station.empty() || o->altitude)) {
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
        o->date = today_utc();
        parse_date(o->date, &o->year);
    }
    return Parsed::run;
}

std::string input_path(const Options& o, const std::string& file) {
    if (o.input_dir.empty() || file.empty() || file.front() == '/') return file;
    return o.input_dir + "/" + file;
}

}  // namespace importer
