// Garmin FlightPlan v1: the route names its points by identifier (and by type
// and country code where it gives them); the coordinates are in the waypoint
// table.
#include <map>
#include <pugixml.hpp>

#include "route/reader_util.h"

namespace route {

using namespace detail;

namespace {

std::string_view text_of(const pugi::xml_node& n, const char* child) {
    return trim(n.child_value(child));
}

}  // namespace

RouteRead read_fpl(std::string bytes) {
    LineIndex lines;
    pugi::xml_document doc;
    RouteRead r;
    if (!load_xml(bytes, doc, lines, &r)) return r;
    const pugi::xml_node plan = doc.document_element();
    if (std::string_view(plan.name()) != "flight-plan")
        return failure(1, "not a Garmin flight plan");
    r.route.format = "Garmin FlightPlan";
    const pugi::xml_node table = plan.child("waypoint-table");
    const pugi::xml_node rte = plan.child("route");
    if (!rte) return failure(lines.of(plan), "flight plan without a route");
    // In file order within one identifier, so the first match wins; a map
    // keeps a long plan from searching the table once per point.
    std::multimap<std::string_view, pugi::xml_node> by_id;
    for (const pugi::xml_node wp : table.children("waypoint"))
        by_id.emplace(text_of(wp, "identifier"), wp);
    for (const pugi::xml_node rp : rte.children("route-point")) {
        const int line = lines.of(rp);
        const std::string_view id = text_of(rp, "waypoint-identifier");
        const std::string_view type = text_of(rp, "waypoint-type");
        const std::string_view country = text_of(rp, "waypoint-country-code");
        if (id.empty()) return failure(line, "route-point without a waypoint-identifier");
        pugi::xml_node found;
        const auto [first, end] = by_id.equal_range(id);
        for (auto it = first; it != end; ++it) {
            const pugi::xml_node wp = it->second;
            if (!type.empty() && text_of(wp, "type") != type) continue;
            if (!country.empty() && text_of(wp, "country-code") != country) continue;
            found = wp;
            break;
        }
        if (!found)
            return failure(line,
                           "route-point " + shown(id) + " is not in the file's waypoint-table");
        const pugi::xml_node lat = found.child("lat"), lon = found.child("lon");
        const std::string_view lat_text = trim(lat.child_value()),
                               lon_text = trim(lon.child_value());
        if (lat_text.empty() || lon_text.empty())
            return failure(lines.of(found),
                           "waypoint " + shown(id) +
                               " has no coordinates in the waypoint-table (finding it would need "
                               "a navigation database)");
        Waypoint w;
        w.line = line;
        w.name = std::string(id);
        std::string why;
        if (!parse_position(lat_text, true, lon_text, true, &w.lat, &w.lon, &why))
            return failure(lines.of(found), "waypoint " + shown(id) + ": " + why);
        // Where the table gives one; in feet, as the units show it.
        if (double feet = 0; parse_number(found.child_value("elevation"), &feet))
            w.elevation_ft = feet;
        r.route.points.push_back(std::move(w));
    }
    return r;
}

}  // namespace route
