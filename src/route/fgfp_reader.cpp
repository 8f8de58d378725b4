// FlightGear's route manager (.fgfp, or .xml): PropertyList/route, each wp
// with its ident and, where the writer resolved it, lat and lon. Its
// altitude-ft is the altitude to fly there, not the ground's, so a
// FlightGear route gives no elevations.
#include <pugixml.hpp>

#include "route/reader_util.h"

namespace route {

using namespace detail;

RouteRead read_fgfp(std::string bytes) {
    LineIndex lines;
    pugi::xml_document doc;
    RouteRead r;
    if (!load_xml(bytes, doc, lines, &r)) return r;
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "PropertyList")
        return failure(1, "not a FlightGear property list");
    r.route.format = "FlightGear";
    const pugi::xml_node rte = root.child("route");
    if (!rte) return failure(lines.of(root), "a FlightGear property list without a route");
    for (const pugi::xml_node wp : rte.children("wp")) {
        Waypoint w;
        w.line = lines.of(wp);
        w.name = std::string(trim(wp.child_value("ident")));
        const pugi::xml_node lat = wp.child("lat"), lon = wp.child("lon");
        if (!lat && !lon)
            return failure(w.line, "wp " + shown(w.name) +
                                       " has no lat and lon (finding it would need a navigation "
                                       "database)");
        std::string why;
        if (!parse_position(lat.child_value(), bool(lat), lon.child_value(), bool(lon), &w.lat,
                            &w.lon, &why))
            return failure(w.line, "wp " + shown(w.name) + ": " + why);
        r.route.points.push_back(std::move(w));
    }
    return r;
}

}  // namespace route
