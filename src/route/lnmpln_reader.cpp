// Little Navmap's own plan (.lnmpln): LittleNavmap/Flightplan/Waypoints, each
// Waypoint with its Ident, Name and Type and a Pos of Lon, Lat and Alt (feet).
#include <pugixml.hpp>

#include "route/reader_util.h"

namespace route {

using namespace detail;

RouteRead read_lnmpln(std::string bytes) {
    LineIndex lines;
    pugi::xml_document doc;
    RouteRead r;
    if (!load_xml(bytes, doc, lines, &r)) return r;
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "LittleNavmap")
        return failure(1, "not a Little Navmap plan");
    r.route.format = "Little Navmap";
    const pugi::xml_node plan = root.child("Flightplan");
    if (!plan) return failure(lines.of(root), "no Flightplan in the Little Navmap file");
    for (const pugi::xml_node wp : plan.child("Waypoints").children("Waypoint")) {
        Waypoint w;
        w.line = lines.of(wp);
        w.name = std::string(trim(wp.child_value("Ident")));
        if (w.name.empty()) w.name = std::string(trim(wp.child_value("Name")));
        const pugi::xml_node pos = wp.child("Pos");
        if (!pos) return failure(w.line, "Waypoint " + shown(w.name) + " without a Pos");
        const pugi::xml_attribute lat = attribute_any_case(pos, "lat"),
                                  lon = attribute_any_case(pos, "lon");
        std::string why;
        if (!parse_position(lat.value(), !lat.empty(), lon.value(), !lon.empty(), &w.lat, &w.lon,
                            &why))
            return failure(lines.of(pos), "Waypoint " + shown(w.name) + ": " + why);
        if (double alt = 0; parse_number(attribute_any_case(pos, "alt").value(), &alt))
            w.elevation_ft = alt;
        r.route.points.push_back(std::move(w));
    }
    return r;
}

}  // namespace route
