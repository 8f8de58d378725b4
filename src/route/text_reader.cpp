// A plain text route: one waypoint a line, NAME LAT LON in decimal degrees,
// '#' to the end of a line a comment.
#include "route/reader_util.h"

namespace route {

using namespace detail;

namespace {

std::string_view uncommented(std::string_view line) {
    return trim(line.substr(0, line.find('#')));
}

// The last two blank-separated fields are the coordinates; the rest is the
// name, so a name may hold blanks.
bool split_fields(std::string_view line, std::string_view* name, std::string_view* lat,
                  std::string_view* lon) {
    const auto last_field = [](std::string_view& s) {
        const std::size_t cut = s.find_last_of(" \t");
        std::string_view f = cut == std::string_view::npos ? s : s.substr(cut + 1);
        s = cut == std::string_view::npos ? std::string_view{} : trim(s.substr(0, cut));
        return f;
    };
    std::string_view s = line;
    *lon = last_field(s);
    *lat = last_field(s);
    *name = s;
    return !name->empty() && !lat->empty();
}

}  // namespace

RouteRead read_text(std::string_view bytes) {
    RouteRead r;
    r.route.format = "plain text";
    const std::vector<std::string_view> lines = split_lines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = uncommented(lines[i]);
        if (line.empty()) continue;
        const int n = static_cast<int>(i) + 1;
        std::string_view name, lat, lon;
        if (!split_fields(line, &name, &lat, &lon)) {
            std::string what = shown(line);
            what.insert(what.begin(), '\'');
            return failure(n, what + "' is not NAME LATITUDE LONGITUDE");
        }
        Waypoint w;
        w.line = n;
        w.name = std::string(name);
        std::string why;
        if (!parse_position(lat, true, lon, true, &w.lat, &w.lon, &why))
            return failure(n, "waypoint " + shown(name) + ": " + why);
        r.route.points.push_back(std::move(w));
    }
    return r;
}

}  // namespace route
