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
    // A recorded flight or walk: its points are where one went, not a route.
    if (!rte && !gpx.child("wpt") && gpx.child("trk")) {
        std::size_t points = 0;
        for (const pugi::xml_node trk : gpx.children("trk"))
            for (const pugi::xml_node seg : trk.children("trkseg"))
                for ([[maybe_unused]] const pugi::xml_node pt : seg.children("trkpt")) ++points;
        return failure(0, "the GPX file holds a track of " + std::to_string(points) +
                              (points == 1 ? " point" : " points") + " and no route or waypoints");
    }

    const auto nodes = parent.children(point_tag);
    r.route.points.reserve(static_cast<std::size_t>(std::distance(nodes.begin(), nodes.end())));
    for (const pugi::xml_node pt : nodes) {
        Waypoint w;
        w.line = lines.of(pt);
        w.name = std::string(trim(pt.child_value("name")));
        if (double metres = 0; parse_number(pt.child_value("ele"), &metres))
            w.elevation_ft = metres / kMetresPerFoot;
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
