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
#include "plan/log_text.h"
#include "plan/usable_fuel.h"
#include "platform/replace_file.h"
#include "trip/trip_store.h"

namespace plan {

namespace {

int say(std::FILE* err, int status, const std::string& what) {
    std::fprintf(err, "corvalo-plan: %s\n", safe_text(what).c_str());
    return status;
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
    const std::string trip = trip_of(o.operand);
    if (trip.empty())
        return say(err, kRefused, named_path(here, o.operand) + ": no trip of that name here");
    for (nav& row : f.segment) clear_route_row(row);
    if (read_trip(trip, f.segment) != TripResult::ok)
        return say(err, kRefused, trip + ": cannot be read");

    if (!o.elev_departure || !o.elev_arrival)
        return say(err, kUsage,
                   std::string(!o.elev_departure ? "--elev-departure" : "--elev-arrival") +
                       " is needed: the trip gives no elevations");
    f.depart_elev = *o.elev_departure;
    f.arriv_elev = *o.elev_arrival;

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
    std::string error;
    if (!write_out(plan_text(p, o.format, std::time(nullptr)), named_path(here, o.output), out,
                   &error))
        return say(err, kRefused, error);
    return p.fuel.short_leg ? kReserveShort : kPlanned;
}

}  // namespace plan
