// The flight simulator's .pln: ATCWaypoints in order, each at a WorldPosition
// written N47° 25' 54.46",W122° 18' 30.89",+000433.00 (older files mark the
// degrees with '*'; some writers give decimal degrees, 47.431794,-122.308581),
// the last field its altitude in feet.
#include <pugixml.hpp>

#include "route/reader_util.h"

namespace route {

using namespace detail;

namespace {

// Reads a number at the front of `s` up to one of the characters of `stops`.
bool take_number(std::string_view& s, double* out) {
    std::size_t n = 0;
    while (n < s.size() && ((s[n] >= '0' && s[n] <= '9') || s[n] == '.')) ++n;
    if (!parse_number(s.substr(0, n), out)) return false;
    s.remove_prefix(n);
    s = trim(s);
    return true;
}

bool take(std::string_view& s, std::string_view mark) {
    if (s.substr(0, mark.size()) != mark) return false;
    s.remove_prefix(mark.size());
    s = trim(s);
    return true;
}

// One hemisphere letter, degrees, minutes and seconds.
bool parse_dms(std::string_view s, char pos, char neg, double limit, double* out) {
    s = trim(s);
    if (s.empty() || (s.front() != pos && s.front() != neg)) return false;
    const bool negative = s.front() == neg;
    s = trim(s.substr(1));
    double deg = 0, min = 0, sec = 0;
    if (!take_number(s, &deg)) return false;
    // The degree sign in UTF-8, in Latin-1, or the older '*'.
    if (!take(s, "\xC2\xB0") && !take(s, "\xB0") && !take(s, "*")) return false;
    if (!take_number(s, &min) || !take(s, "'")) return false;
    if (!take_number(s, &sec) || !take(s, "\"") || !s.empty()) return false;
    if (min >= 60.0 || sec >= 60.0) return false;
    const double v = deg + min / 60.0 + sec / 3600.0;
    if (v > limit) return false;
    *out = negative ? -v : v;
    return true;
}

// Degrees, minutes and seconds with their hemisphere, or decimal degrees
// with their sign.
bool parse_coordinate(std::string_view s, char pos, char neg, double limit, double* out) {
    s = trim(s);
    if (!s.empty() && (s.front() == pos || s.front() == neg))
        return parse_dms(s, pos, neg, limit, out);
    double v = 0;
    if (!parse_number(s, &v) || v < -limit || v > limit) return false;
    *out = v;
    return true;
}

}  // namespace

RouteRead read_pln(std::string bytes) {
    LineIndex lines;
    pugi::xml_document doc;
    RouteRead r;
    if (!load_xml(bytes, doc, lines, &r)) return r;
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "SimBase.Document")
        return failure(1, "not a flight simulator plan");
    r.route.format = "Flight simulator .pln";
    const pugi::xml_node plan = root.child("FlightPlan.FlightPlan");
    if (!plan) return failure(lines.of(root), "no FlightPlan.FlightPlan in the plan");
    for (const pugi::xml_node wp : plan.children("ATCWaypoint")) {
        Waypoint w;
        w.line = lines.of(wp);
        w.name = std::string(trim(wp.attribute("id").value()));
        if (w.name.empty()) w.name = std::string(trim(wp.child("ICAO").child_value("ICAOIdent")));
        const pugi::xml_node pos = wp.child("WorldPosition");
        if (!pos) return failure(w.line, "ATCWaypoint without a WorldPosition");
        const std::string_view text = trim(pos.child_value());
        const std::size_t c1 = text.find(',');
        const std::size_t c2 = c1 == std::string_view::npos ? c1 : text.find(',', c1 + 1);
        const std::string_view lat_text = text.substr(0, c1);
        const std::string_view lon_text =
            c1 == std::string_view::npos ? std::string_view{} : text.substr(c1 + 1, c2 - c1 - 1);
        const int line = lines.of(pos);
        if (!parse_coordinate(lat_text, 'N', 'S', 90.0, &w.lat))
            return failure(line, "latitude '" + shown(lat_text) +
                                     "' is not a position such as N47\xC2\xB0 25' 54.46\" or "
                                     "47.431794");
        if (!parse_coordinate(lon_text, 'E', 'W', 180.0, &w.lon))
            return failure(line, "longitude '" + shown(lon_text) +
                                     "' is not a position such as W122\xC2\xB0 18' 30.89\" or "
                                     "-122.308581");
        double alt = 0;
        if (c2 != std::string_view::npos && parse_number(text.substr(c2 + 1), &alt))
            w.elevation_ft = alt;
        r.route.points.push_back(std::move(w));
    }
    return r;
}

}  // namespace route
