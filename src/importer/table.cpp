#include "importer/table.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"
#include "route/legs.h"
#include "route/parallel.h"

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

// The longest a leg's line can be: its eight fields at their longest, the
// name and the separators.
constexpr std::size_t kLegLineMax = 8 * sizeof(Field::buf) + route::kSegmentNameMax + 16;

void append_leg_line(std::string& line, std::size_t n, const route::Leg& leg) {
    pad_left(line, number(n).view(), 3);
    line += ' ';
    line += leg.name.view();
    line.append(
        leg.name.size() < route::kSegmentNameMax ? route::kSegmentNameMax - leg.name.size() : 0,
        ' ');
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
    if (leg.wind) {
        line += "  ";
        pad_left(line, number(leg.nav_wind.direction).view(), 3, '0');
        line += '@';
        line += number(leg.nav_wind.speed).view();
    }
    line += '\n';
}

}  // namespace

std::string variation_text(double v) {
    return std::string(variation_field(v).view());
}

namespace {

// Names from a file reach the terminal: no control bytes, and no more of a
// name than a segment name holds.
std::string printable(std::string s) {
    if (s.size() > route::kSegmentNameMax) s.resize(route::kSegmentNameMax);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return s;
}

std::string shown_file(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F) c = '?';
    return s;
}

}  // namespace

std::vector<std::string> winds_aloft_notes(const std::string& file, const route::WindAloft& w) {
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
    lines.push_back("winds aloft from " + shown_file(file) + ", " + w.station + " at " +
                    std::to_string(w.altitude) + " ft: " + wind + ", " + temperature +
                    ", on every leg");
    lines.push_back("  " + (w.validity.empty() ? std::string("the bulletin has no VALID line")
                                               : shown_file(w.validity)));
    if (w.has_temperature) {
        const int choice = route::nearest_cruise_temperature(w.temperature);
        const int f = route::round_half_away(route::fahrenheit(w.temperature));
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

void print_table(std::FILE* out, const Table& t) {
    const route::Route& r = *t.route;
    std::fprintf(out, "%s: %s route of %zu waypoints, variation from %s\n",
                 shown_file(t.file).c_str(), r.format, r.points.size(), t.variation_from.c_str());
    for (const std::string& note : t.notes) std::fprintf(out, "%s\n", note.c_str());
    const bool wind = !t.legs.empty() && t.legs.front().wind.has_value();
    std::fprintf(out, "%-3s %-30s %6s %6s %4s %10s %5s%s\n", "LEG", "SEGMENT", "TRUE", "VAR", "MAG",
                 "DIST NM", "NM", wind ? "  WIND(M)" : "");
    // Built by hand rather than by fprintf, and a long route's lines in
    // parallel pieces written in order: a line per leg, and formatting them
    // was most of a dry run's time. Each piece has its own stretch of one
    // buffer, room for its lines at their longest; only the pages written
    // are ever mapped, and pieces that far apart do not wait on one another
    // for them as pieces in small buffers of their own side by side did.
    const std::span<const route::Leg> legs = t.legs;
    const route::Split split = route::split_work(legs.size(), route::Threads{});
    const std::unique_ptr<char[]> text(new char[legs.size() * kLegLineMax]);
    std::vector<std::size_t> written(split.chunks());
    route::parallel_chunks(split, [&](std::size_t k, std::size_t begin, std::size_t end) {
        char* const at = text.get() + begin * kLegLineMax;
        std::string line;
        line.reserve(kLegLineMax);
        std::size_t size = 0;  // counted here: the pieces' counts share a cache line
        for (std::size_t i = begin; i < end; ++i) {
            line.clear();
            append_leg_line(line, i + 1, legs[i]);
            std::memcpy(at + size, line.data(), line.size());
            size += line.size();
        }
        written[k] = size;
    });
    for (std::size_t k = 0; k < written.size(); ++k)
        std::fwrite(text.get() + split.begin(k) * kLegLineMax, 1, written[k], out);
    for (const route::LeftOut& l : t.thinned->left_out) {
        const route::Waypoint& w = r.points[l.index];
        const route::Waypoint& near = r.points[l.near];
        std::fprintf(out, "left out: %s (line %d), less than 0.5 NM from %s\n",
                     printable(route::waypoint_label(w, l.index)).c_str(), w.line,
                     printable(route::waypoint_label(near, l.near)).c_str());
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
