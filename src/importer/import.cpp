#include "importer/import.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "format/terminal_text.h"
#include "importer/table.h"
#include "importer/trips.h"
#include "route/legs.h"
#include "route/magnetic.h"
#include "route/model_path.h"
#include "route/plan.h"
#include "route/route.h"
#include "route/route_file.h"
#include "route/winds_aloft.h"
#include "trip/trip_store.h"

namespace importer {

namespace {

route::Refusal refusal(std::string message, std::string file = {}) {
    return route::Refusal{std::move(message), std::move(file), 0, 0};
}

int refuse(std::FILE* err, const route::Refusal& r) {
    report(err, r);
    return kRefused;
}

}  // namespace

void report(std::FILE* err, const route::Refusal& r) {
    std::fprintf(err, "%s\n", route::refusal_line(kProgram, r).c_str());
}

int run_import(const Options& o, std::FILE* out, std::FILE* err) {
    std::string trip;
    if (!o.dry_run) {
        trip = normal_trip_name(o.trip_name);
        if (trip.empty()) {
            report(err, refusal("'" + o.trip_name + "' is not a trip name: 1 to " +
                                std::to_string(kTripNameMax) +
                                " characters, no '/' or '\\', not starting with '.'"));
            std::fputs(kTryHelp, err);
            return kUsage;
        }
    }

    const std::string& file = o.route_file;
    route::RouteFile rf;
    if (auto why = route::read_route_file(file, file, &rf)) return refuse(err, *why);
    const route::Route& r = rf.route;
    const route::Thinned& thinned = rf.thinned;
    // A route too long for its trips is refused before its legs are worked out.
    Table table;
    if (!o.dry_run) {
        std::string error;
        table.trips = plan_trips(trip, thinned.legs(), o.split, &error);
        if (table.trips.empty()) return refuse(err, refusal(error, file));
    }

    route::LegSettings settings;
    settings.date = o.date;
    settings.year = o.year;
    settings.variation = o.variation;
    settings.wind = o.wind;
    settings.winds_aloft = o.winds_aloft;
    settings.winds_aloft_path = o.winds_aloft;
    settings.station = o.station;
    settings.altitude = o.altitude;
    settings.winds_grib = o.winds_grib;
    settings.winds_grib_path = o.winds_grib;
    settings.time = o.time;
    route::RouteLegs made;
    if (auto why = route::make_route_legs(rf, settings, route::magnetic_model_dir(), &made))
        return refuse(err, *why);
    for (const std::string& w : made.warnings) std::fprintf(err, "%s: %s\n", kProgram, w.c_str());
    table.variation_from =
        o.variation ? "the chart (" + variation_text(*o.variation) + ")" : "WMM2025 on " + o.date;
    table.notes = elevations_note(r);
    for (std::string& line : made.notes) table.notes.push_back(std::move(line));
    const std::vector<route::Leg>& legs = made.legs;
    table.temperatures = std::move(made.temperatures);

    table.file = file;
    table.route = &r;
    table.thinned = &thinned;
    table.legs = legs;
    table.dry_run = o.dry_run;
    if (!o.dry_run) {
        // Every input is read: from here on only the trips' directory counts.
        if (!o.into.empty() && ::chdir(o.into.c_str()) != 0)
            return refuse(
                err,
                refusal(std::string("cannot write trips there: ") + std::strerror(errno), o.into));
        const std::string error = write_trips(table.trips, r, legs, o.force);
        if (!error.empty()) return refuse(err, refusal(error, file));
    }
    print_table(out, table);
    if (std::fflush(out) == 0 && !std::ferror(out)) return kWritten;
    const std::string why = std::strerror(errno);
    if (o.dry_run) {
        report(err, refusal("the table could not be shown: " + why));
        return kRefused;
    }
    report(err, refusal("the trips were written, but their table could not be shown: " + why));
    return kNotShown;
}

}  // namespace importer
