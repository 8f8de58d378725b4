#include "importer/import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "importer/model_path.h"
#include "importer/table.h"
#include "importer/trips.h"
#include "route/legs.h"
#include "route/magnetic.h"
#include "route/plan.h"
#include "route/route.h"
#include "route/winds_aloft.h"
#include "trip/trip_store.h"

namespace importer {

namespace {

int refuse(std::FILE* err, const std::string& where, const std::string& what) {
    std::fprintf(err, "corvalo-import: %s: %s\n", where.c_str(), what.c_str());
    return kRefused;
}

}  // namespace

bool read_route_file(const std::string& path, std::string* bytes, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        *error = S_ISDIR(st.st_mode) ? "is a directory" : std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > route::kMaxRouteBytes) {
        ::close(fd);
        *error = "larger than 16 MiB";
        return false;
    }
    bytes->clear();
    // Read into place: growing the string as it comes copies it again and again.
    if (S_ISREG(st.st_mode)) bytes->reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes->append(buf, static_cast<std::size_t>(n));
        // A pipe or a growing file is held to the same limit.
        if (bytes->size() > route::kMaxRouteBytes) {
            ::close(fd);
            *error = "larger than 16 MiB";
            return false;
        }
    }
    ::close(fd);
    return true;
}

int run_import(const Options& o, std::FILE* out, std::FILE* err) {
    std::string trip;
    if (!o.dry_run) {
        trip = normal_trip_name(o.trip_name);
        if (trip.empty()) {
            std::fprintf(err,
                         "corvalo-import: '%s' is not a trip name: 1 to %zu characters, no '/' "
                         "or '\\', not starting with '.'\n",
                         o.trip_name.c_str(), kTripNameMax);
            return kUsage;
        }
    }

    const std::string& file = o.route_file;
    std::string bytes, error;
    if (!read_route_file(input_path(o, file), &bytes, &error)) return refuse(err, file, error);
    const route::RouteRead read = route::read_route(std::move(bytes));
    if (!read.ok()) {
        const std::string where =
            read.error->line > 0 ? file + ":" + std::to_string(read.error->line) : file;
        return refuse(err, where, read.error->what);
    }
    const route::Route& r = read.route;
    route::VariationSource vs;
    std::unique_ptr<route::MagneticVariation> model;
    Table table;
    if (o.variation) {
        vs.fixed = o.variation;
        table.variation_from = "the chart (" + variation_text(*o.variation) + ")";
    } else {
        const std::string dir = magnetic_model_dir();
        std::string why;
        model = route::MagneticVariation::open(dir, route::kMagneticModel, &why);
        if (!model) return refuse(err, dir, "cannot load the magnetic model: " + why);
        if (o.year < model->min_year() || o.year > model->max_year())
            std::fprintf(err,
                         "corvalo-import: warning: %s is outside the magnetic model's years "
                         "%.1f to %.1f; the variation is extrapolated\n",
                         o.date.c_str(), model->min_year(), model->max_year());
        vs.model = model.get();
        vs.year = o.year;
        table.variation_from = "WMM2025 on " + o.date;
    }
    route::Plan plan = route::plan_route(r, vs);
    if (plan.thinned.kept.size() < 2)
        return refuse(err, file,
                      "every waypoint is within 0.5 NM of the first: a route needs two points "
                      "further apart");
    route::LegList& legs = plan.legs;

    // One wind for every leg; a wind source per leg sets each leg's own here.
    if (o.wind) {
        for (route::Leg& leg : legs) route::set_wind(leg, *o.wind);
        char note[64];
        std::snprintf(note, sizeof note, "wind %03.0f@%.0f true on every leg", o.wind->direction,
                      o.wind->speed);
        table.notes.emplace_back(note);
    }
    // The bulletin's wind at the cruise altitude, read before anything is
    // written so that a refused bulletin leaves no trip behind.
    if (!o.winds_aloft.empty()) {
        const std::string& fd = o.winds_aloft;
        std::string text;
        if (!read_route_file(input_path(o, fd), &text, &error)) return refuse(err, fd, error);
        const route::WindsAloftOutcome aloft = route::wind_aloft(text, o.station, *o.altitude);
        if (!aloft.ok) {
            std::string where = fd;
            if (aloft.error.line > 0) where += ":" + std::to_string(aloft.error.line);
            if (aloft.error.column > 0) where += ":" + std::to_string(aloft.error.column);
            return refuse(err, where, aloft.error.message);
        }
        const route::WindAloft& w = aloft.wind;
        for (route::Leg& leg : legs)
            route::set_wind(leg, route::TrueWind{static_cast<double>(w.direction),
                                                 static_cast<double>(w.speed)});
        for (std::string& line : winds_aloft_notes(fd, w)) table.notes.push_back(std::move(line));
    }

    table.file = file;
    table.route = &r;
    table.thinned = &plan.thinned;
    table.legs = std::span<const route::Leg>(legs.begin(), legs.end());
    table.dry_run = o.dry_run;
    if (!o.dry_run) {
        table.trips = plan_trips(trip, legs.size(), o.split, &error);
        if (table.trips.empty()) return refuse(err, file, error);
        error = write_trips(table.trips, table.legs, o.force);
        if (!error.empty()) return refuse(err, file, error);
    }
    print_table(out, table);
    return kWritten;
}

}  // namespace importer
