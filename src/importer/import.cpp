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

// How long a FIFO or device may take to offer its first bytes.
constexpr int kReadyMs = 1000;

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

std::optional<route::Refusal> read_input_file(const std::string& path, std::string* bytes) {
    // Never blocking in open: a FIFO that nothing writes to would hold it
    // there for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return refusal(std::strerror(errno));
    const auto fail = [fd](std::string why) {
        ::close(fd);
        return refusal(std::move(why));
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("is a directory");
    const bool plain = S_ISREG(st.st_mode);
    if (plain && static_cast<std::size_t>(st.st_size) > route::kMaxRouteBytes)
        return fail("larger than 16 MiB");
    if (!plain) {
        pollfd p{fd, POLLIN, 0};
        int n = 0;
        while ((n = ::poll(&p, 1, kReadyMs)) < 0 && errno == EINTR) {
        }
        if (n <= 0)
            return fail(std::string(S_ISFIFO(st.st_mode) ? "a FIFO" : "a device") +
                        " with nothing to read: nothing writes to it");
    }
    // Once it has something to read, a pipe is read to its end.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Read straight into place, in room for the whole of a plain file and
    // grown for a pipe or a file that grows; one byte past the limit shows a
    // larger one.
    std::size_t have = 0;
    bytes->resize(plain ? static_cast<std::size_t>(st.st_size) + 1 : std::size_t{1} << 16);
    for (;;) {
        if (have == bytes->size()) bytes->resize(std::min(2 * have, route::kMaxRouteBytes + 1));
        const ssize_t n = ::read(fd, bytes->data() + have, bytes->size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have > route::kMaxRouteBytes) return fail("larger than 16 MiB");
    }
    bytes->resize(have);
    ::close(fd);
    return std::nullopt;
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
    std::string bytes;
    if (auto why = read_input_file(input_path(o, file), &bytes)) {
        why->file = file;
        return refuse(err, *why);
    }
    route::RouteRead read = route::read_route(std::move(bytes));
    if (!read.ok()) {
        read.error->file = file;
        return refuse(err, *read.error);
    }
    const route::Route& r = read.route;
    const route::Thinned thinned = route::thin_route(r.points);
    if (thinned.kept.size() < 2)
        return refuse(err, refusal("every waypoint is within 0.5 NM of the first: a route needs "
                                   "two points further apart",
                                   file));
    // A route too long for its trips is refused before its legs are worked out.
    Table table;
    if (!o.dry_run) {
        std::string error;
        table.trips = plan_trips(trip, thinned.legs(), o.split, &error);
        if (table.trips.empty()) return refuse(err, refusal(error, file));
    }

    route::VariationSource vs;
    std::unique_ptr<route::MagneticVariation> model;
    if (o.variation) {
        vs.fixed = o.variation;
        table.variation_from = "the chart (" + variation_text(*o.variation) + ")";
    } else {
        const std::string dir = magnetic_model_dir();
        std::string why;
        model = route::MagneticVariation::open(dir, route::kMagneticModel, &why);
        if (!model) return refuse(err, refusal("cannot load the magnetic model: " + why, dir));
        if (o.year < model->min_year() || o.year > model->max_year())
            std::fprintf(err,
                         "%s: warning: %s is outside the magnetic model's years %.1f to %.1f; "
                         "the variation is extrapolated\n",
                         kProgram, o.date.c_str(), model->min_year(), model->max_year());
        vs.model = model.get();
        vs.year = o.year;
        table.variation_from = "WMM2025 on " + o.date;
    }
    std::vector<route::Leg> legs = route::make_legs(r.points, thinned, vs);
    for (std::string& line : elevations_note(r)) table.notes.push_back(std::move(line));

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
        if (auto why = read_input_file(input_path(o, fd), &text)) {
            why->file = fd;
            return refuse(err, *why);
        }
        route::WindsAloftOutcome aloft = route::wind_aloft(text, o.station, *o.altitude);
        if (!aloft.ok) {
            aloft.error.file = fd;
            return refuse(err, aloft.error);
        }
        const route::WindAloft& w = aloft.wind;
        for (route::Leg& leg : legs)
            route::set_wind(leg, route::TrueWind{static_cast<double>(w.direction),
                                                 static_cast<double>(w.speed)});
        for (std::string& line : winds_aloft_notes(fd, w)) table.notes.push_back(std::move(line));
    }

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
