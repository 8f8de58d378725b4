// GPX 1.1 and 1.0: the first route's points, or the waypoints of a file
// without a route.
#include <pugixml.hpp>
#include <vector>

#include "route/parallel.h"
#include "route/reader_util.h"

namespace route {

using namespace detail;

namespace {

// The first point of one piece of a long route that is refused, and why.
struct Refusal {
    bool refused = false;
    std::size_t at = 0;
    std::string why;
};

}  // namespace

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

    // The points are found in order, then read in parallel pieces: reading
    // the numbers costs more than finding the nodes. The parsed document is
    // only read, never changed, from here on.
    std::vector<pugi::xml_node> nodes;
    for (const pugi::xml_node pt : parent.children(point_tag)) nodes.push_back(pt);
    std::vector<Waypoint>& points = r.route.points;
    points.resize(nodes.size());
    const Split split = split_work(nodes.size(), Threads{});
    std::vector<Refusal> refusals(split.chunks());
    parallel_chunks(split, [&](std::size_t k, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const pugi::xml_node pt = nodes[i];
            Waypoint& w = points[i];
            w.line = lines.of(pt);
            w.name = std::string(trim(pt.child_value("name")));
            const pugi::xml_attribute lat = pt.attribute("lat"), lon = pt.attribute("lon");
            if (!parse_position(lat.value(), !lat.empty(), lon.value(), !lon.empty(), &w.lat,
                                &w.lon, &refusals[k].why)) {
                refusals[k].refused = true;
                refusals[k].at = i;
                return;
            }
        }
    });
    // The first refused point in the file's order is the one named.
    for (const Refusal& f : refusals)
        if (f.refused) return failure(points[f.at].line, std::string(point_tag) + ": " + f.why);
    return r;
}

}  // namespace route
