#include "plan/plan_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "core/inputs.h"
#include "core/lists.h"
#include "output/log_form.h"
#include "plan/arrival_times.h"
#include "plan/csv_writer.h"
#include "plan/fault_text.h"
#include "plan/figures.h"
#include "plan/json_writer.h"
#include "plan/kneeboard_page.h"
#include "plan/log_text.h"
#include "plan/usable_fuel.h"
#include "platform/replace_file.h"
#include "route/import_values.h"
#include "route/legs.h"
#include "route/model_path.h"
#include "route/route_file.h"
#include "trip/trip_store.h"

namespace plan {

namespace {

int say(std::FILE* err, int status, const std::string& what) {
    std::fprintf(err, "corvalo-plan: %s\n", safe_text(what).c_str());
    return status;
}

int refuse(std::FILE* err, const route::Refusal& r) {
    std::fprintf(err, "%s\n", route::refusal_line("corvalo-plan", r).c_str());
    return kRefused;
}

// The trip of that name in the current directory, when the operand names one.
std::string trip_of(const std::string& operand) {
    const std::string name = normal_trip_name(operand);
    if (name.empty() || name.size() != operand.size()) return {};
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return name;
}

// A file that can be made or replaced: its directory takes new files, and
// an old one is a plain file that could be opened for writing.
bool writable(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : file.substr(0, slash);
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    return ::access(dir.c_str(), W_OK | X_OK) == 0 && !platform::replace_refused(file.c_str());
}

bool write_out(const std::string& text, const std::string& file, std::FILE* out,
               std::string* error) {
    if (file.empty()) {
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
            *error = "cannot write the plan: " + std::string(std::strerror(errno));
            return false;
        }
        return true;
    }
    // The file is made beside its target; the plan is worked out by now, so
    // the program may move to the target's directory.
    const std::size_t slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (slash != std::string::npos &&
        ::chdir(slash == 0 ? "/" : file.substr(0, slash).c_str()) != 0) {
        *error = file + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    platform::ReplacingFile f;
    if (!platform::replace_begin(f, name.c_str())) {
        *error = file + ": cannot be written";
        return false;
    }
    std::fwrite(text.data(), 1, text.size(), f.stream);
    if (!platform::replace_commit(f)) {
        *error = file + ": not written (write error); an old file of that name is as it was";
        return false;
    }
    return true;
}

// The departure and arrival elevations a route file gives, ft.
struct Elevations {
    std::optional<int16_t> departure, arrival;
};

// The route file named `o.operand` imported as corvalo-import imports it,
// as the trip rows of `in`; its elevations in `given`. kPlanned, or the
// status of a refusal told on `err`.
int route_rows(const PlanOptions& o, const std::string& here, PlanInputs* in, Elevations* given,
               std::FILE* err) {
    route::RouteFile rf;
    if (auto why = route::read_route_file(named_path(here, o.operand), o.operand, &rf))
        return refuse(err, *why);
    // A route that no trip holds is refused before its legs are worked out.
    if (const std::size_t legs = rf.thinned.legs(); legs > static_cast<std::size_t>(kRouteRows))
        return refuse(err,
                      route::Refusal{"the route has " + std::to_string(legs) +
                                         " legs and a trip holds " + std::to_string(kRouteRows),
                                     o.operand, 0, 0});
    route::LegSettings s;
    s.date = o.date.empty() ? route::today_utc() : o.date;
    route::parse_date(s.date, &s.year);
    if (o.variation) {
        double east = 0;
        route::parse_variation(*o.variation, &east);
        s.variation = east;
    }
    if (o.wind) {
        route::TrueWind w;
        route::parse_wind(*o.wind, &w);
        s.wind = w;
    }
    s.winds_aloft = o.winds_aloft;
    s.winds_aloft_path = named_path(here, o.winds_aloft);
    s.station = o.station;
    if (o.altitude) {
        int feet = 0;
        route::parse_int(*o.altitude, 5, &feet);
        s.altitude = feet;
    }
    s.winds_grib = o.winds_grib;
    s.winds_grib_path = named_path(here, o.winds_grib);
    s.time = o.time;
    route::RouteLegs made;
    if (auto why = route::make_route_legs(rf, s, route::magnetic_model_dir(), &made))
        return refuse(err, *why);
    for (const std::string& w : made.warnings) say(err, kPlanned, w);
    route::trip_rows(rf.route, made.legs, in->flight.segment);

    // The route's own lines come first, as the importer's heading has them.
    const route::Route& r = rf.route;
    std::vector<std::string> notes = {
        safe_text(o.operand) + ": " + r.format + " route of " + std::to_string(r.points.size()) +
        " waypoints, " + std::to_string(made.legs.size()) + " legs, variation from " +
        (o.variation ? "the chart (" + *o.variation + ")" : "WMM2025 on " + s.date)};
    for (std::string& note : made.notes) notes.push_back(std::move(note));
    // The route's first and last waypoints give the elevations where the
    // file has them and the form's field can take them.
    const auto elevation = [](const route::Waypoint& w) -> std::optional<int16_t> {
        if (!w.elevation_ft) return std::nullopt;
        const int32_t feet = route::round_half_away(*w.elevation_ft);
        if (feet < -9999 || feet > 32767) return std::nullopt;
        return static_cast<int16_t>(feet);
    };
    given->departure = elevation(r.points.front());
    given->arrival = elevation(r.points.back());
    std::string used;
    if (given->departure && !o.elev_departure)
        used += " departure " + std::to_string(*given->departure) + " ft";
    if (given->arrival && !o.elev_arrival)
        used += std::string(used.empty() ? "" : ",") + " arrival " +
                std::to_string(*given->arrival) + " ft";
    if (!used.empty()) notes.push_back("elevations from the route file:" + used);
    in->notes.insert(in->notes.begin(), notes.begin(), notes.end());
    return kPlanned;
}

const char* kneeboard_error(KneeboardWrite w) {
    switch (w) {
        case KneeboardWrite::ok:
            break;
        case KneeboardWrite::too_many_legs:
            return "not written: one kneeboard page holds 8 legs";
        case KneeboardWrite::no_font:
            return "not written: no font found (the DejaVu fonts, fonts-dejavu-core)";
        case KneeboardWrite::cannot_open:
            return "cannot be written";
        case KneeboardWrite::write_error:
            return "not written (write error); an old file of that name is as it was";
    }
    return "";
}

// The first option given that only importing a route file uses, or nullptr
// (--date also dates the kneeboard, and --save copies a trip as well).
const char* import_option_given(const PlanOptions& o) {
    if (o.variation) return "--variation";
    if (o.wind) return "--wind";
    if (!o.winds_aloft.empty()) return "--winds-aloft";
    if (!o.station.empty()) return "--station";
    if (!o.winds_grib.empty()) return "--winds-grib";
    if (o.time) return "--time";
    return nullptr;
}

}  // namespace

std::string plan_text(const FlightPlan& p, Format format, std::time_t now) {
    switch (format) {
        case Format::log:
            return log_text(p);
        case Format::form:
            return log_form_text(p.log, now);
        case Format::csv:
            return csv_text(p);
        case Format::json:
            return json_text(p);
    }
    return {};
}

int make_plan(const PlanOptions& o, const std::string& here, FlightPlan* plan, std::FILE* err) {
    PlanInputs in;
    std::string error;
    if (!choose_inputs(o, &in, &error)) return say(err, kUsage, error);
    in.flight.triangle = o.triangle;
    in.departure = o.departure;
    in.source = o.operand;

    FlightInputs& f = in.flight;
    for (nav& row : f.segment) clear_route_row(row);
    Elevations given;
    const std::string trip = trip_of(o.operand);
    if (!trip.empty()) {
        // A trip's rows already hold their courses and winds: an import option
        // would be silently left unused.
        if (const char* unused = import_option_given(o))
            return say(err, kUsage,
                       std::string(unused) + " is for a route file; " + trip +
                           " is a trip, whose rows hold their own courses and winds");
        if (read_trip(trip, f.segment) != TripResult::ok)
            return say(err, kRefused, trip + ": cannot be read");
    } else if (const int status = route_rows(o, here, &in, &given, err); status != kPlanned) {
        return status;
    }

    const char* missing = !o.elev_departure && !given.departure ? "--elev-departure"
                          : !o.elev_arrival && !given.arrival   ? "--elev-arrival"
                                                                : nullptr;
    if (missing)
        return say(err, kUsage,
                   std::string(missing) + " is needed: the " + (trip.empty() ? "route" : "trip") +
                       " gives no elevation for it");
    f.depart_elev = o.elev_departure ? *o.elev_departure : *given.departure;
    f.arriv_elev = o.elev_arrival ? *o.elev_arrival : *given.arrival;

    const AircraftFuel* fuel = aircraft_fuel(f.num1);
    if (o.fuel)
        in.fuel.start = *o.fuel;
    else if (fuel && fuel->usable_gal)
        in.fuel.start = *fuel->usable_gal;
    else
        return say(err, kUsage,
                   std::string("--fuel is needed: no published usable fuel of the ") +
                       selected_text(aircraftname, f.num1) + " is on file");
    in.fuel.taxi = o.taxi ? *o.taxi : fuel ? default_taxi(*fuel) : 1.0;
    in.fuel.reserve_min = o.reserve_min;

    if (!o.save.empty()) {
        const std::string name = normal_trip_name(o.save);
        if (name.empty()) return say(err, kUsage, "--save " + o.save + ": not a trip name");
        if (write_trip(name, f.segment) != TripResult::ok)
            return say(err, kRefused, "trip " + name + " not written");
    }

    const CalcResult r = calc_flight(f);
    if (!r.ok()) {
        for (const FaultReport& fault : r.faults) say(err, kRefused, fault_text(fault, f));
        return kRefused;
    }
    plan->in = in;
    plan->log = r.log;
    plan->fuel = fuel_plan(plan->log, in.fuel);
    plan->arrivals.clear();
    if (in.departure) plan->arrivals = arrival_times(plan->log, *in.departure);
    return kPlanned;
}

std::string named_path(const std::string& here, const std::string& file) {
    if (here.empty() || file.empty() || file[0] == '/') return file;
    return here + "/" + file;
}

int run_plan(const PlanOptions& o, std::FILE* out, std::FILE* err) {
    // A file that could not be replaced is refused before any work is done for it.
    if (!o.output.empty() && !writable(o.output))
        return say(err, kRefused, o.output + ": cannot be written");
    if (!o.pdf.empty() && !writable(o.pdf))
        return say(err, kRefused, o.pdf + ": cannot be written");
    // Files named on the command line are found from here; the rest is the
    // working directory's.
    std::string here;
    if (!o.into.empty()) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return say(err, kRefused,
                       std::string("cannot tell the current directory: ") + std::strerror(errno));
        here = cwd;
        if (::chdir(o.into.c_str()) != 0)
            return say(err, kRefused, o.into + ": cannot work there: " + std::strerror(errno));
    }
    FlightPlan p;
    if (const int status = make_plan(o, here, &p, err); status != kPlanned) return status;
    const std::time_t now = std::time(nullptr);
    // Before the text: writing -o may move to its file's directory.
    if (!o.pdf.empty()) {
        Paper paper = Paper::a5;
        if (!o.paper.empty()) paper_by_name(o.paper, paper);
        const KneeboardWrite w =
            write_kneeboard(kneeboard_page(p, o.date.empty() ? route::today_utc() : o.date), paper,
                            named_path(here, o.pdf), now);
        if (w != KneeboardWrite::ok) return say(err, kRefused, o.pdf + ": " + kneeboard_error(w));
    }
    std::string error;
    if (!write_out(plan_text(p, o.format, now), named_path(here, o.output), out, &error))
        return say(err, kRefused, error);
    return p.fuel.short_leg ? kReserveShort : kPlanned;
}

}  // namespace plan
