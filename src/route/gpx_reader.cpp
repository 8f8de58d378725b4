// GPX 1.1 and 1.0: the first route's points, or the waypoints of a file
// without a route.
#include <iterator>
#include <pugixml.hpp>

#include "route/reader_util.h"

namespace route {

using namespace detail;

RouteRead read_gpx(std::string bytes) {
    LineIndex lines;
    pugi::xml_document doc;
    RouteRead r;
    if (!load_xml(bytes, doc, lines, &r)) return r;
    const pugi::xml_node gpx = doc.document_element();
    if (std::string_view(gpx.name()) != "gpx") return failure(1, "not a GPX file");
    r.route.format = "GPX";
    const pugi::xml_node rte = gpx.child("rte");
    const char* point_tag = rte ? "rtept" : "wpt";
    const pugi::xml_node parent = rte ? rte : gpx;

    const auto nodes = parent.children(point_tag);
    r.route.points.reserve(static_cast<std::size_t>(std::distance(nodes.begin(), nodes.end())));
    for (const pugi::xml_node pt : nodes) {
        Waypoint w;
        w.line = lines.of(pt);
        w.name = std::string(trim(pt.child_value("name")));
        const pugi::xml_attribute lat = pt.attribute("lat"), lon = pt.attribute("lon");
        std::string why;
        if (!parse_position(lat.value(), !lat.empty(), lon.value(), !lon.empty(), &w.lat, &w.lon,
                            &why))
            return failure(w.line, std::string(point_tag) + ": " + why);
        r.route.points.push_back(std::move(w));
    }
    return r;
}

}  // namespace route
