#include "route/route_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "format/terminal_text.h"
#include "route/grib_winds.h"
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
    // Each leg's own wind and temperature from a forecast grid, read before
    // anything is written too.
    if (!s.winds_grib.empty()) {
        std::vector<GribLegEnds> ends;
        ends.reserve(out->legs.size());
        for (const Leg& leg : out->legs)
            ends.push_back({r.route.points[leg.from], r.route.points[leg.to]});
        const int32_t altitude = s.altitude.value_or(0);
        const int64_t when = s.time.value_or(0);
        GribWindsOutcome got = grib_winds_file(s.winds_grib_path, ends, altitude, when);
        if (!got.ok) {
            got.error.file = s.winds_grib;
            return got.error;
        }
        for (std::size_t i = 0; i < out->legs.size(); ++i) {
            const GribLegWind& w = got.winds.legs[i];
            set_wind(out->legs[i],
                     TrueWind{static_cast<double>(w.direction), static_cast<double>(w.speed)});
            out->temperatures.push_back(w.temperature);
        }
        for (std::string& line :
             winds_grib_notes(s.winds_grib, got.winds, altitude, when, out->legs))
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
        lines.push_back("  " + cruise_temperature_text(w.temperature));
    } else {
        std::snprintf(buf, sizeof buf,
                      "  no temperature forecast at %d ft: choose the cruise temperature yourself",
                      static_cast<int>(w.altitude));
        lines.emplace_back(buf);
    }
    return lines;
}

std::vector<std::string> winds_grib_notes(const std::string& file, const GribWinds& w,
                                          int32_t altitude, int64_t departure,
                                          std::span<const Leg> legs) {
    std::string centre = format::terminal_safe(w.centre);
    if (!w.centre_name.empty()) centre += " (" + format::terminal_safe(w.centre_name) + ")";
    std::string runs = w.runs.size() == 1 ? "run " : "runs ";
    for (std::size_t i = 0; i < w.runs.size(); ++i) {
        if (i > 0) runs += i + 1 == w.runs.size() ? " and " : ", ";
        runs += utc_text(w.runs[i]);
    }
    std::string valid = "valid " + utc_text(w.valid.front());
    if (w.valid.size() == 2)
        valid += " and " + utc_text(w.valid.back()) + ", interpolated to " + utc_text(departure);
    else if (w.outside != 0)
        valid += std::string(w.outside < 0 ? " (the file's first" : " (the file's last") +
                 "; departure " + utc_text(departure) + ")";
    std::vector<std::string> lines;
    lines.push_back("winds from " + format::terminal_safe(file) + " at " +
                    std::to_string(altitude) + " ft: " + centre + ", " + runs + ", " + valid);
    double weighted = 0, total = 0;
    for (std::size_t i = 0; i < legs.size() && i < w.legs.size(); ++i) {
        weighted += w.legs[i].temperature * legs[i].geometry.distance_nm;
        total += legs[i].geometry.distance_nm;
    }
    const int celsius = round_half_away(total > 0 ? weighted / total : 0);
    lines.push_back("  " + cruise_temperature_text(celsius));
    return lines;
}

}  // namespace route
