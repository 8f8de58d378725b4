#include "route/route_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "core/lists.h"
#include "format/terminal_text.h"
#include "route/magnetic.h"
#include "route/number.h"

namespace route {

namespace {

// How long a FIFO or device may take to offer its first bytes.
constexpr int kReadyMs = 1000;

Refusal refusal(std::string message, std::string file = {}) {
    return Refusal{std::move(message), std::move(file), 0, 0};
}

// A row as Get Trip clears it: a name of blanks, every number 0.
nav cleared_row() {
    nav row{};
    std::memset(row.name, ' ', sizeof row.name - 1);
    return row;
}

}  // namespace

std::optional<Refusal> read_input_file(const std::string& path, std::string* bytes) {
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
    if (plain && static_cast<std::size_t>(st.st_size) > kMaxRouteBytes)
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
    bytes->clear();
    if (plain) bytes->reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        bytes->append(buf, static_cast<std::size_t>(n));
        // A pipe or a growing file is held to the same limit.
        if (bytes->size() > kMaxRouteBytes) return fail("larger than 16 MiB");
    }
    ::close(fd);
    return std::nullopt;
}

std::optional<Refusal> read_route_file(const std::string& path, const std::string& file,
                                       RouteFile* out) {
    std::string bytes;
    if (auto why = read_input_file(path, &bytes)) {
        why->file = file;
        return why;
    }
    RouteRead read = read_route(std::move(bytes));
    if (!read.ok()) {
        read.error->file = file;
        return read.error;
    }
    out->file = file;
    out->route = std::move(read.route);
    out->thinned = thin_route(out->route.points);
    if (out->thinned.kept.size() < 2)
        return refusal(
            "every waypoint is within 0.5 NM of the first: a route needs two points further apart",
            file);
    return std::nullopt;
}

std::optional<Refusal> make_route_legs(const RouteFile& r, const LegSettings& s,
                                       const std::string& model_dir, RouteLegs* out) {
    VariationSource vs;
    std::unique_ptr<MagneticVariation> model;
    if (s.variation) {
        vs.fixed = s.variation;
    } else {
        std::string why;
        model = MagneticVariation::open(model_dir, kMagneticModel, &why);
        if (!model) return refusal("cannot load the magnetic model: " + why, model_dir);
        if (s.year < model->min_year() || s.year > model->max_year()) {
            char warning[160];
            std::snprintf(warning, sizeof warning,
                          "warning: %s is outside the magnetic model's years %.1f to %.1f; the "
                          "variation is extrapolated",
                          s.date.c_str(), model->min_year(), model->max_year());
            out->warnings.emplace_back(warning);
        }
        vs.model = model.get();
        vs.year = s.year;
    }
    out->legs = make_legs(r.route.points, r.thinned, vs);

    // One wind for every leg; a wind source per leg sets each leg's own here.
    if (s.wind) {
        for (Leg& leg : out->legs) set_wind(leg, *s.wind);
        char note[64];
        std::snprintf(note, sizeof note, "wind %03.0f@%.0f true on every leg", s.wind->direction,
                      s.wind->speed);
        out->notes.emplace_back(note);
    }
    // The bulletin's wind at the cruise altitude, read before anything is
    // written so that a refused bulletin leaves no trip behind.
    if (!s.winds_aloft.empty()) {
        std::string text;
        if (auto why = read_input_file(s.winds_aloft_path, &text)) {
            why->file = s.winds_aloft;
            return why;
        }
        WindsAloftOutcome aloft = wind_aloft(text, s.station, s.altitude.value_or(0));
        if (!aloft.ok) {
            aloft.error.file = s.winds_aloft;
            return aloft.error;
        }
        const WindAloft& w = aloft.wind;
        for (Leg& leg : out->legs)
            set_wind(leg, TrueWind{static_cast<double>(w.direction), static_cast<double>(w.speed)});
        for (std::string& line : winds_aloft_notes(s.winds_aloft, w))
            out->notes.push_back(std::move(line));
    }
    return std::nullopt;
}

nav trip_row(const Leg& leg, const std::string& name) {
    nav row = cleared_row();
    std::memcpy(row.name, name.data(), std::min(name.size(), sizeof row.name - 1));
    row.distc = leg.distc;
    row.magnetic_crs = leg.magnetic_crs;
    row.wind_dir = leg.nav_wind.direction;
    row.wind_spd = leg.nav_wind.speed;
    return row;
}

void trip_rows(const Route& route, std::span<const Leg> legs, nav rows[kRouteRows]) {
    for (int i = 0; i < kRouteRows; ++i) rows[i] = cleared_row();
    for (std::size_t i = 0; i < legs.size() && i < static_cast<std::size_t>(kRouteRows); ++i)
        rows[i] = trip_row(legs[i], segment_name(route.points, legs[i].from, legs[i].to));
}

std::vector<std::string> winds_aloft_notes(const std::string& file, const WindAloft& w) {
    std::vector<std::string> lines;
    char buf[160];
    std::string wind = "calm";
    if (w.speed > 0) {
        // "+": a 199-kt-or-more group took part, the wind may be stronger.
        std::snprintf(buf, sizeof buf, "%03d@%d%s true", w.direction, w.speed,
                      w.or_more ? "+" : "");
        wind = buf;
    }
    std::string temperature = "no temperature";
    if (w.has_temperature) {
        std::snprintf(buf, sizeof buf, "%+d C", w.temperature);
        temperature = buf;
    }
    lines.push_back("winds aloft from " + format::terminal_safe(file) + ", " + w.station + " at " +
                    std::to_string(w.altitude) + " ft: " + wind + ", " + temperature +
                    ", on every leg");
    lines.push_back("  " + (w.validity.empty() ? std::string("the bulletin has no VALID line")
                                               : format::terminal_safe(w.validity)));
    if (w.has_temperature) {
        const int choice = nearest_cruise_temperature(w.temperature);
        const int f = round_half_away(fahrenheit(w.temperature));
        const char* choice_text = tmps[choice - 1].str;
        const char* where = " on the Performance Data form";
        if (choice == 1 && f < std::atoi(choice_text)) where = ", the form's coldest";
        if (choice == list_length(tmps) && f > std::atoi(choice_text))
            where = ", the form's warmest";
        std::snprintf(buf, sizeof buf, "  %+d C = %d F: choose cruise temperature %s%s",
                      w.temperature, f, choice_text, where);
    } else {
        std::snprintf(buf, sizeof buf,
                      "  no temperature forecast at %d ft: choose the cruise temperature yourself",
                      static_cast<int>(w.altitude));
    }
    lines.emplace_back(buf);
    return lines;
}

}  // namespace route
