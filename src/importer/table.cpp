#include "importer/table.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "format/terminal_text.h"
#include "route/legs.h"

namespace importer {

namespace {

// A field formatted into a small buffer of the caller's: the table formats
// several per line and a long route has many lines.
struct Field {
    char buf[64];
    std::size_t size = 0;
    std::string_view view() const { return {buf, size}; }
};

Field fixed(double v, int decimals) {
    Field f;
    const auto res =
        std::to_chars(f.buf, f.buf + sizeof f.buf, v, std::chars_format::fixed, decimals);
    if (res.ec == std::errc()) {
        f.size = static_cast<std::size_t>(res.ptr - f.buf);
    } else {
        f.buf[0] = '?';
        f.size = 1;
    }
    return f;
}

template <typename Int>
Field number(Int v) {
    Field f;
    const auto res = std::to_chars(f.buf, f.buf + sizeof f.buf, v);
    f.size = static_cast<std::size_t>(res.ptr - f.buf);
    return f;
}

// Whatever rounds to 0.0 has no side.
Field variation_field(double v) {
    Field f = fixed(std::fabs(v), 1);
    if (f.view() != "0.0" && f.size < sizeof f.buf) f.buf[f.size++] = v < 0 ? 'W' : 'E';
    return f;
}

void pad_left(std::string& line, std::string_view field, std::size_t width, char fill = ' ') {
    if (field.size() < width) line.append(width - field.size(), fill);
    line += field;
}

void append_leg_line(std::string& line, std::size_t n, const route::Route& r, const route::Leg& leg,
                     const double* temperature) {
    pad_left(line, number(n).view(), 3);
    line += ' ';
    const std::size_t name_at = line.size();
    route::append_segment_name(line, r.points, leg.from, leg.to);
    line.resize(name_at + route::kSegmentNameMax, ' ');
    line += ' ';
    pad_left(line, fixed(leg.geometry.true_course, 1).view(), 6);
    line += ' ';
    pad_left(line, variation_field(leg.variation).view(), 6);
    line += ' ';
    pad_left(line, number(leg.magnetic_crs).view(), 4);
    line += ' ';
    pad_left(line, fixed(leg.geometry.distance_nm, 2).view(), 10);
    line += ' ';
    pad_left(line, number(leg.distc).view(), 5);
    if (temperature && leg.wind) {
        line += "  ";
        const std::size_t at = line.size();
        pad_left(line, number(route::round_half_away(leg.wind->direction)).view(), 3, '0');
        line += '@';
        line += number(route::round_half_away(leg.wind->speed)).view();
        line.append(at + 7 > line.size() ? at + 7 - line.size() : 0, ' ');
    }
    if (leg.wind) {
        line += "  ";
        const std::size_t at = line.size();
        pad_left(line, number(leg.nav_wind.direction).view(), 3, '0');
        line += '@';
        line += number(leg.nav_wind.speed).view();
        if (temperature) {
            line.append(at + 7 > line.size() ? at + 7 - line.size() : 0, ' ');
            char t[16];
            std::snprintf(t, sizeof t, "%+d", route::round_half_away(*temperature));
            line += "  ";
            pad_left(line, t, 4);
        }
    }
    line += '\n';
}

}  // namespace

std::string variation_text(double v) {
    return std::string(variation_field(v).view());
}

namespace {

// A waypoint's name from the file: no more of it than a segment name holds.
std::string shown_label(const route::Waypoint& w, std::size_t index) {
    std::string s = route::waypoint_label(w, index);
    if (s.size() > route::kSegmentNameMax) s.resize(route::kSegmentNameMax);
    return format::terminal_safe(s);
}

}  // namespace

std::vector<std::string> elevations_note(const route::Route& r) {
    if (r.points.empty()) return {};
    const std::size_t last = r.points.size() - 1;
    const route::Waypoint &from = r.points.front(), &to = r.points[last];
    if (!from.elevation_ft && !to.elevation_ft) return {};
    const auto elevation = [](const route::Waypoint& w, std::size_t index) {
        const std::string name = " (" + shown_label(w, index) + ")";
        if (!w.elevation_ft) return "not in the file" + name;
        return std::to_string(route::round_half_away(*w.elevation_ft)) + " ft" + name;
    };
    return {"elevations from the file: departure " + elevation(from, 0) + ", arrival " +
                elevation(to, last),
            "  type them as the departure and arrival elevations of the Performance Data form"};
}

void print_table(std::FILE* out, const Table& t) {
    const route::Route& r = *t.route;
    std::fprintf(out, "%s: %s route of %zu waypoints, variation from %s\n",
                 format::terminal_safe(t.file).c_str(), r.format, r.points.size(),
                 t.variation_from.c_str());
    for (const std::string& note : t.notes) std::fprintf(out, "%s\n", note.c_str());
    const bool wind = !t.legs.empty() && t.legs.front().wind.has_value();
    const bool grid = wind && t.temperatures.size() == t.legs.size();
    std::fprintf(out, "%-3s %-30s %6s %6s %4s %10s %5s%s\n", "LEG", "SEGMENT", "TRUE", "VAR", "MAG",
                 "DIST NM", "NM",
                 grid   ? "  WIND(T)  WIND(M)  TEMP"
                 : wind ? "  WIND(M)"
                        : "");
    // Built by hand rather than by fprintf: a line per leg, and formatting
    // them is much of a long dry run's time.
    std::string line;
    for (std::size_t i = 0; i < t.legs.size(); ++i) {
        line.clear();
        append_leg_line(line, i + 1, r, t.legs[i], grid ? &t.temperatures[i] : nullptr);
        std::fwrite(line.data(), 1, line.size(), out);
    }
    for (const route::LeftOut& l : t.thinned->left_out) {
        const route::Waypoint& w = r.points[l.index];
        const route::Waypoint& near = r.points[l.near];
        std::fprintf(out, "left out: %s (line %d), less than 0.5 NM from %s\n",
                     shown_label(w, l.index).c_str(), w.line, shown_label(near, l.near).c_str());
    }
    if (t.dry_run) {
        std::fprintf(out, "dry run: nothing written\n");
        return;
    }
    for (const TripPlan& trip : t.trips)
        std::fprintf(out, "trip %s written: legs %zu to %zu\n", trip.name.c_str(),
                     trip.first_leg + 1, trip.first_leg + trip.legs);
}

}  // namespace importer
