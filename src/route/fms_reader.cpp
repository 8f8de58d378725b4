// X-Plane 11 and 12 flight plans: "I", "1100 Version", header lines up to
// "NUMENR n", then n lines of type, identifier, ADEP/ADES/DRCT or airway,
// altitude, latitude, longitude.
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
    if (version[0] != "1100")
        return failure(static_cast<int>(i) + 1,
                       "X-Plane plan of version " + shown(version[0]) +
                           ": only version 1100 (X-Plane 11 and 12) is read");
    RouteRead r;
    r.route.format = "X-Plane .fms";
    long count = -1;
    for (++i; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = fields(lines[i]);
        if (f.empty() || f[0] != "NUMENR") continue;
        const int line = static_cast<int>(i) + 1;
        long n = -1;
        if (f.size() < 2 ||
            std::from_chars(f[1].data(), f[1].data() + f[1].size(), n).ptr !=
                f[1].data() + f[1].size() ||
            n < 0)
            return failure(line, "NUMENR without a number of waypoints");
        count = n;
        ++i;
        break;
    }
    if (count < 0) return failure(0, "X-Plane plan without a NUMENR line");
    for (; i < lines.size() && static_cast<long>(r.route.points.size()) < count; ++i) {
        const std::vector<std::string_view> f = fields(lines[i]);
        if (f.empty()) continue;
        const int line = static_cast<int>(i) + 1;
        Waypoint w;
        w.line = line;
        w.name = f.size() > 1 ? std::string(f[1]) : std::string();
        std::string why;
        if (!parse_position(f.size() > 4 ? f[4] : std::string_view{}, f.size() > 4,
                            f.size() > 5 ? f[5] : std::string_view{}, f.size() > 5, &w.lat, &w.lon,
                            &why))
            return failure(line, "waypoint " + shown(w.name) + ": " + why);
        r.route.points.push_back(std::move(w));
    }
    if (static_cast<long>(r.route.points.size()) < count)
        return failure(static_cast<int>(lines.size()), "NUMENR gives " + std::to_string(count) +
                                                           " waypoints, the file holds " +
                                                           std::to_string(r.route.points.size()));
    return r;
}

}  // namespace route
