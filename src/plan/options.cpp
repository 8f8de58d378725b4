#include "plan/options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/catalogue.h"
#include "core/lists.h"
#include "output/kneeboard.h"
#include "plan/arrival_times.h"
#include "plan/choices.h"
#include "route/import_values.h"

namespace plan {

namespace {

bool parse_real(std::string_view s, double lo, double hi, double* out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    double v = 0;
    const auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// An elevation as the form's five-digit field takes it.
bool parse_elevation(std::string_view s, int16_t* out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < -9999 || v > 32767)
        return false;
    *out = static_cast<int16_t>(v);
    return true;
}

// The options that take a value, and where it goes.
enum class Key {
    aircraft,
    rpm,
    mp,
    altitude,
    temp_departure,
    temp_cruise,
    elev_departure,
    elev_arrival,
    altimeter,
    wind_triangle,
    fuel,
    taxi,
    reserve,
    departure,
    format,
    output,
    pdf,
    paper,
    save,
    into,
    list,
    date,
    variation,
    wind,
    winds_aloft,
    station,
    winds_grib,
    time,
};

struct ValueOption {
    const char* name;
    Key key;
};

constexpr ValueOption kValueOptions[] = {
    {"--aircraft", Key::aircraft},
    {"--rpm", Key::rpm},
    {"--mp", Key::mp},
    {"--altitude", Key::altitude},
    {"--temp-departure", Key::temp_departure},
    {"--temp-cruise", Key::temp_cruise},
    {"--elev-departure", Key::elev_departure},
    {"--elev-arrival", Key::elev_arrival},
    {"--altimeter", Key::altimeter},
    {"--wind-triangle", Key::wind_triangle},
    {"--fuel", Key::fuel},
    {"--taxi", Key::taxi},
    {"--reserve", Key::reserve},
    {"--departure", Key::departure},
    {"--format", Key::format},
    {"-o", Key::output},
    {"--output", Key::output},
    {"--pdf", Key::pdf},
    {"--paper", Key::paper},
    {"--save", Key::save},
    {"--into", Key::into},
    {"--list", Key::list},
    {"--date", Key::date},
    {"--variation", Key::variation},
    {"--wind", Key::wind},
    {"--winds-aloft", Key::winds_aloft},
    {"--station", Key::station},
    {"--winds-grib", Key::winds_grib},
    {"--time", Key::time},
};

// Stores one option's value; false with `error` when the value is not one it takes.
bool take(Key key, const std::string& name, const std::string& v, PlanOptions* o,
          std::string* error) {
    auto bad = [&](const char* what) {
        *error = name + " " + v + ": " + what;
        return false;
    };
    double real = 0;
    switch (key) {
        case Key::aircraft:
            o->aircraft = v;
            return true;
        case Key::rpm:
            o->rpm = v;
            return true;
        case Key::mp:
            o->mp = v;
            return true;
        case Key::altitude:
            o->altitude = v;
            return true;
        case Key::temp_departure:
            o->temp_departure = v;
            return true;
        case Key::temp_cruise:
            o->temp_cruise = v;
            return true;
        case Key::altimeter:
            o->altimeter = v;
            return true;
        case Key::elev_departure:
        case Key::elev_arrival: {
            int16_t e = 0;
            if (!parse_elevation(v, &e)) return bad("not an elevation in feet (-9999 to 32767)");
            (key == Key::elev_departure ? o->elev_departure : o->elev_arrival) = e;
            return true;
        }
        case Key::wind_triangle:
            if (v == "planner")
                o->triangle = WindTriangle::planner;
            else if (v == "exact")
                o->triangle = WindTriangle::exact;
            else
                return bad("the wind triangle is 'planner' or 'exact'");
            return true;
        case Key::fuel:
            if (!parse_real(v, 0.1, 9999, &real)) return bad("not a fuel quantity (0.1 to 9999)");
            o->fuel = real;
            return true;
        case Key::taxi:
            if (!parse_real(v, 0, 999, &real)) return bad("not a fuel quantity (0 to 999)");
            o->taxi = real;
            return true;
        case Key::reserve:
            if (!parse_real(v, 0, 999, &real)) return bad("not a number of minutes (0 to 999)");
            o->reserve_min = real;
            return true;
        case Key::departure: {
            int minutes = 0;
            if (!parse_departure(v.c_str(), &minutes)) return bad("not a time HH:MM (UTC)");
            o->departure = minutes;
            return true;
        }
        case Key::format:
            if (v == "log")
                o->format = Format::log;
            else if (v == "form")
                o->format = Format::form;
            else if (v == "csv")
                o->format = Format::csv;
            else if (v == "json")
                o->format = Format::json;
            else
                return bad("the formats are log, form, csv and json");
            return true;
        case Key::output:
            if (v.empty()) return bad("an empty file name");
            o->output = v;
            return true;
        case Key::pdf:
            if (v.empty()) return bad("an empty file name");
            o->pdf = v;
            return true;
        case Key::paper: {
            Paper paper = Paper::a5;
            if (!paper_by_name(v, paper))
                return bad("the papers are a5, half-letter, a4 and letter");
            o->paper = v;
            return true;
        }
        case Key::save:
            o->save = v;
            return true;
        case Key::into:
            if (v.empty()) return bad("an empty directory name");
            o->into = v;
            return true;
        case Key::list:
            o->list = v;
            return true;
        case Key::date:
            if (double year = 0; !route::parse_date(v, &year)) return bad("not a date YYYY-MM-DD");
            o->date = v;
            return true;
        case Key::variation:
            if (double east = 0; !route::parse_variation(v, &east))
                return bad("not a variation (4W, 12.5E, -4)");
            o->variation = v;
            return true;
        case Key::wind:
            if (route::TrueWind w; !route::parse_wind(v, &w))
                return bad("not a wind DDD@SS, degrees true and knots");
            o->wind = v;
            return true;
        case Key::winds_aloft:
            o->winds_aloft = v;
            return true;
        case Key::station:
            o->station = v;
            return true;
        case Key::winds_grib:
            if (v.empty()) return bad("an empty file name");
            o->winds_grib = v;
            return true;
        case Key::time: {
            int64_t minutes = 0;
            if (!route::parse_time(v, &minutes)) return bad("not a time YYYY-MM-DDTHH:MMZ (UTC)");
            o->time = minutes;
            return true;
        }
    }
    return false;
}

bool choose(const std::optional<std::string>& typed, const char* option, auto how,
            int16_t* position, std::vector<std::string>* notes, std::string* error) {
    if (!typed) return true;
    Chosen c;
    std::string why;
    if (!how(*typed, &c, &why)) {
        *error = std::string(option) + ": " + why;
        return false;
    }
    *position = c.position;
    if (!c.note.empty()) notes->push_back(c.note);
    return true;
}

bool has_gauge(int16_t aircraft) {
    const char* name = aircraftname[aircraft - 1].str;
    for (const CatalogueRow* row : npa)
        if (std::strcmp(row->name, name) == 0) return false;
    return true;
}

}  // namespace

std::string usage_text() {
    return "Usage: corvalo-plan [options] TRIP\n"
           "       corvalo-plan [options] ROUTE-FILE\n"
           "       corvalo-plan --list aircraft|rpm|mp|altitude|temperature|altimeter\n"
           "Makes the flight log of a trip (or of a route file, imported as corvalo-import\n"
           "imports it) from the Performance Data choices, with a fuel plan.\n"
           "  --aircraft NAME       as the form lists it (case and blanks forgiven, or an\n"
           "                        unambiguous beginning)\n"
           "  --rpm N  --mp N  --altitude FT\n"
           "  --temp-departure T  --temp-cruise T   40, 40F or 4C\n"
           "  --elev-departure FT  --elev-arrival FT\n"
           "  --altimeter A         29.92 or 1013hPa\n"
           "  --wind-triangle planner|exact\n"
           "  --fuel GAL  --taxi GAL  --reserve MIN   the fuel plan\n"
           "  --departure HH:MM     UTC, for the times of arrival\n"
           "  --format log|form|csv|json   (default log)\n"
           "  -o FILE               write to FILE (replaced only once wholly written)\n"
           "  --pdf FILE            also the kneeboard, a one-page PDF, to FILE\n"
           "  --paper a5|half-letter|a4|letter   its paper (default a5)\n"
           "  --save NAME           keep the route as trip NAME\n"
           "  --into DIR            work in DIR: its trips and data files (route files\n"
           "                        and -o stay relative to the current directory)\n"
           "  --date YYYY-MM-DD  --variation VALUE  --wind DDD@SS\n"
           "  --winds-aloft FILE --station XXX      a route file's import options\n"
           "  --winds-grib FILE [--time YYYY-MM-DDTHH:MMZ]   each leg's own wind from a\n"
           "                        forecast grid at --altitude (time UTC; default: now)\n"
           "  --help, --version\n"
           "Exit status: 0 planned, 1 refused, 2 usage error, 3 reserve not covered.\n";
}

Parsed parse_options(int argc, const char* const* argv, PlanOptions* o, std::string* error) {
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
            break;
        }
        if (arg == "--help" || arg == "-h") return Parsed::help;
        if (arg == "--version") return Parsed::version;
        if (arg.size() < 2 || arg[0] != '-') {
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
        const ValueOption* opt = nullptr;
        for (const ValueOption& v : kValueOptions)
            if (arg == v.name) opt = &v;
        if (!opt) {
            *error = "unknown option " + arg;
            return Parsed::usage_error;
        }
        if (!has_value) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return Parsed::usage_error;
            }
            value = argv[++i];
        }
        if (!take(opt->key, arg, value, o, error)) return Parsed::usage_error;
    }
    if (!o->list.empty()) {
        if (!operands.empty()) {
            *error = "--list takes no trip or route file";
            return Parsed::usage_error;
        }
        return Parsed::list;
    }
    if (operands.size() != 1) {
        *error = operands.empty()
                     ? "a trip or a route file is needed"
                     : "one trip or route file, not " + std::to_string(operands.size());
        return Parsed::usage_error;
    }
    o->operand = operands[0];
    if (!o->paper.empty() && o->pdf.empty()) {
        *error = "--paper goes with --pdf";
        return Parsed::usage_error;
    }
    // A forecast grid's rules, worded as the importer words them.
    const bool grib = !o->winds_grib.empty();
    *error = route::grib_options_fault({.wind = o->wind.has_value(),
                                        .winds_aloft = !o->winds_aloft.empty(),
                                        .winds_grib = grib,
                                        .station = !o->station.empty(),
                                        .altitude = o->altitude.has_value(),
                                        .time = o->time.has_value()});
    if (!error->empty()) return Parsed::usage_error;
    if (!o->station.empty() && o->winds_aloft.empty()) {
        *error = "--station goes with --winds-aloft";
        return Parsed::usage_error;
    }
    if (!o->winds_aloft.empty() && o->wind) {
        *error = "--wind and --winds-aloft cannot be given together";
        return Parsed::usage_error;
    }
    if (!o->winds_aloft.empty() && (o->station.empty() || !o->altitude)) {
        *error = "--winds-aloft needs --station and --altitude";
        return Parsed::usage_error;
    }
    if (grib && !o->time) o->time = std::time(nullptr) / 60;
    return Parsed::run;
}

bool list_text(const PlanOptions& o, std::string* text, std::string* error) {
    const std::string& what = o.list;
    const ListItem* list = nullptr;
    if (what == "aircraft")
        list = aircraftname;
    else if (what == "rpm")
        list = rpm;
    else if (what == "altitude")
        list = cruise_alt;
    else if (what == "temperature")
        list = tmps;
    else if (what == "altimeter")
        list = altim;
    else if (what != "mp") {
        *error = "--list " + what +
                 ": the lists are aircraft, rpm, mp, altitude, temperature "
                 "and altimeter";
        return false;
    }
    text->clear();
    if (list) {
        for (int i = 0; list[i].str; ++i) *text += std::string(list[i].str) + "\n";
        return true;
    }
    // The manifold pressure depends on the aircraft: 0 without the gauge, a
    // setting with it.
    int16_t aircraft = 0;
    if (o.aircraft) {
        Chosen c;
        std::string why;
        if (!choose_aircraft(*o.aircraft, &c, &why)) {
            *error = "--aircraft: " + why;
            return false;
        }
        aircraft = c.position;
    }
    for (int i = 0; mp[i].str; ++i) {
        const bool zero = std::strcmp(mp[i].str, "0") == 0;
        if (aircraft != 0 && zero == has_gauge(aircraft)) continue;
        *text += std::string(mp[i].str) + "\n";
    }
    return true;
}

bool choose_inputs(const PlanOptions& o, PlanInputs* in, std::string* error) {
    FlightInputs& f = in->flight;
    std::vector<std::string>& notes = in->notes;
    auto listed = [](const ListItem* list) {
        return [list](std::string_view t, Chosen* c, std::string* e) {
            return choose_listed(list, t, c, e);
        };
    };
    auto temperature = [](const char* what) {
        return [what](std::string_view t, Chosen* c, std::string* e) {
            return choose_temperature(t, what, c, e);
        };
    };
    return choose(o.aircraft, "--aircraft", choose_aircraft, &f.num1, &notes, error) &&
           choose(o.rpm, "--rpm", listed(rpm), &f.num2, &notes, error) &&
           choose(o.mp, "--mp", listed(mp), &f.num3, &notes, error) &&
           choose(o.altitude, "--altitude", listed(cruise_alt), &f.num4, &notes, error) &&
           choose(o.temp_departure, "--temp-departure", temperature("departure temperature"),
                  &f.num5, &notes, error) &&
           choose(o.temp_cruise, "--temp-cruise", temperature("cruise temperature"), &f.num6,
                  &notes, error) &&
           choose(o.altimeter, "--altimeter", choose_altimeter, &f.num9, &notes, error);
}

}  // namespace plan
