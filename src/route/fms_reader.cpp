// X-Plane flight plans. Version 1100 (X-Plane 11 and 12): "I", "1100 Version",
// header lines (CYCLE, ADEP, SID, NUMENR n, ...) before and after the
// waypoints as the writer chose, and waypoint lines of type, identifier,
// ADEP/ADES/DRCT or airway, altitude, latitude, longitude. Version 3 (X-Plane
// 10 and before): "3 version", a count line and waypoint lines of type,
// identifier, altitude, latitude, longitude.
#include <cctype>
#include <charconv>

#include "route/reader_util.h"

namespace route {

using namespace detail;

namespace {

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A whole number of at most nine digits: a count, or a waypoint's type code.
bool whole_number(std::string_view f, long* out) {
    if (f.empty() || f.size() > 9) return false;
    long n = 0;
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    if (ec != std::errc() || end != f.data() + f.size() || n < 0) return false;
    *out = n;
    return true;
}

// A waypoint line begins with its type code (1 airport, 2 NDB, 3 VOR, 11 fix,
// 28 a latitude and longitude); header lines begin with a word.
bool is_waypoint_line(const std::vector<std::string_view>& f) {
    long type = 0;
    return !f.empty() && whole_number(f[0], &type);
}

// The identifier, and the altitude, latitude and longitude at their places.
bool read_waypoint(const std::vector<std::string_view>& f, std::size_t alt_at, int line,
                   Waypoint* w, RouteRead* fail) {
    w->line = line;
    w->name = f.size() > 1 ? std::string(f[1]) : std::string();
    const std::size_t lat_at = alt_at + 1, lon_at = alt_at + 2;
    std::string why;
    if (!parse_position(f.size() > lat_at ? f[lat_at] : std::string_view{}, f.size() > lat_at,
                        f.size() > lon_at ? f[lon_at] : std::string_view{}, f.size() > lon_at,
                        &w->lat, &w->lon, &why)) {
        *fail = failure(line, "waypoint " + shown(w->name) + ": " + why);
        return false;
    }
    double alt = 0;
    if (f.size() > alt_at && parse_number(f[alt_at], &alt)) w->elevation_ft = alt;
    return true;
}

std::string count_fault(const char* what, long count, std::size_t held) {
    return std::string(what) + " gives " + std::to_string(count) + " waypoints, the file holds " +
           std::to_string(held);
}

RouteRead read_v1100(const std::vector<std::string_view>& lines, std::size_t i) {
    RouteRead r;
    r.route.format = "X-Plane .fms";
    long count = -1;
    int count_line = 0;
    for (; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = fields(lines[i]);
        const int line = static_cast<int>(i) + 1;
        if (is_waypoint_line(f)) {
            Waypoint w;
            if (!read_waypoint(f, 3, line, &w, &r)) return r;
            r.route.points.push_back(std::move(w));
        } else if (!f.empty() && f[0] == "NUMENR" && count < 0) {
            if (f.size() < 2 || !whole_number(f[1], &count))
                return failure(line, "NUMENR without a number of waypoints");
            count_line = line;
        }
    }
    if (count < 0) return failure(0, "X-Plane plan without a NUMENR line");
    // A count either way from the lines leaves the route in doubt: fewer
    // would cut the destination off without a word.
    if (static_cast<std::size_t>(count) != r.route.points.size())
        return failure(count_line, count_fault("NUMENR", count, r.route.points.size()));
    return r;
}

RouteRead read_v3(const std::vector<std::string_view>& lines, std::size_t i) {
    RouteRead r;
    r.route.format = "X-Plane 10 .fms";
    long count = -1;
    int count_line = 0;
    for (; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = fields(lines[i]);
        if (f.empty()) continue;
        const int line = static_cast<int>(i) + 1;
        long n = 0;
        // Before the waypoints, lines of one number; the last of them is the
        // count (the one before it, where there is one, is always 1).
        if (f.size() == 1 && r.route.points.empty() && whole_number(f[0], &n)) {
            count = n;
            count_line = line;
            continue;
        }
        if (!is_waypoint_line(f))
            return failure(line, "'" + shown(trim(lines[i])) +
                                     "' is not a waypoint line: type, identifier, altitude, "
                                     "latitude, longitude");
        Waypoint w;
        if (!read_waypoint(f, 2, line, &w, &r)) return r;
        r.route.points.push_back(std::move(w));
    }
    if (count < 0) return failure(0, "X-Plane 10 plan without the count of its waypoints");
    // Writers count every line or all but one: every line is read, but
    // fewer than the count is a file cut short.
    if (r.route.points.size() < static_cast<std::size_t>(count))
        return failure(count_line, count_fault("the count line", count, r.route.points.size()));
    return r;
}

}  // namespace

RouteRead read_fms(std::string_view bytes) {
    const std::vector<std::string_view> lines = split_lines(bytes);
    std::size_t i = 0;
    auto next_nonblank = [&] {
        while (i < lines.size() && trim(lines[i]).empty()) ++i;
        return i < lines.size();
    };
    if (!next_nonblank() || (trim(lines[i]) != "I" && trim(lines[i]) != "A"))
        return failure(i < lines.size() ? static_cast<int>(i) + 1 : 0, "not an X-Plane plan");
    ++i;
    if (!next_nonblank()) return failure(0, "X-Plane plan without a version line");
    const std::vector<std::string_view> version = fields(lines[i]);
    if (version.size() != 2 || !iequals(version[1], "version"))
        return failure(static_cast<int>(i) + 1, "X-Plane plan without a version line");
    if (version[0] == "1100") return read_v1100(lines, i + 1);
    if (version[0] == "3") return read_v3(lines, i + 1);
    return failure(static_cast<int>(i) + 1,
                   "X-Plane plan of version " + shown(version[0]) +
                       ": only versions 1100 (X-Plane 11 and 12) and 3 (X-Plane 10) are read");
}

}  // namespace route
