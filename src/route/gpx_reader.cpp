// GPX 1.1 and 1.0: the first route's points, or the waypoints of a file
// without a route.
#include <algorithm>
#include <pugixml.hpp>
#include <vector>

#include "route/parallel.h"
#include "route/reader_util.h"

namespace route {

using namespace detail;

namespace {

// What one chunk of a long route's points found: the newlines from its first
// point to the next chunk's first, and its first refused point, if any.
struct Chunk {
    std::size_t newlines = 0;
    bool refused = false;
    std::size_t refused_at = 0;
    std::string why;
};

}  // namespace

RouteRead read_gpx(std::string_view bytes) {
    pugi::xml_document doc;
    RouteRead r;
    if (!load_xml(bytes, doc, &r)) return r;
    const pugi::xml_node gpx = doc.document_element();
    if (std::string_view(gpx.name()) != "gpx") return failure(1, "not a GPX file");
    r.route.format = "GPX";
    const pugi::xml_node rte = gpx.child("rte");
    const char* point_tag = rte ? "rtept" : "wpt";
    const pugi::xml_node parent = rte ? rte : gpx;

    // The points are found in order, then read in parallel pieces: reading
    // the numbers and counting the lines costs more than finding the nodes.
    // The parsed document is only read, never changed, from here on.
    std::vector<pugi::xml_node> nodes;
    for (const pugi::xml_node pt : parent.children(point_tag)) nodes.push_back(pt);
    std::vector<Waypoint>& points = r.route.points;
    points.resize(nodes.size());

    // Where a node starts, as a byte of the file; a node without an offset
    // has line 0 and counts no newlines.
    const auto offset = [&](const pugi::xml_node& n) -> std::ptrdiff_t {
        const std::ptrdiff_t o = n.offset_debug();
        return o < 0 ? o : std::min(o, static_cast<std::ptrdiff_t>(bytes.size()));
    };
    const auto newlines = [&](std::ptrdiff_t from, std::ptrdiff_t to) -> std::size_t {
        if (from < 0 || to <= from) return 0;
        return static_cast<std::size_t>(std::count(bytes.begin() + from, bytes.begin() + to, '\n'));
    };
    // Lines within a chunk count from its first point; the chunks before it
    // add theirs afterwards.
    const Split split = split_work(nodes.size(), Threads{});
    std::vector<Chunk> chunks(split.chunks());
    std::vector<std::ptrdiff_t> starts(split.chunks(), -1);
    parallel_chunks(split, [&](std::size_t k, std::size_t begin, std::size_t end) {
        Chunk& c = chunks[k];
        std::ptrdiff_t pos = offset(nodes[begin]);
        starts[k] = pos;
        for (std::size_t i = begin; i < end; ++i) {
            const pugi::xml_node pt = nodes[i];
            Waypoint& w = points[i];
            const std::ptrdiff_t at = offset(pt);
            if (at >= 0) {
                c.newlines += newlines(pos, at);
                pos = at;
                w.line = static_cast<int>(c.newlines);
            } else {
                w.line = -1;  // line 0 once the bases are added
            }
            w.name = std::string(trim(pt.child_value("name")));
            const pugi::xml_attribute lat = pt.attribute("lat"), lon = pt.attribute("lon");
            if (!parse_position(lat.value(), !lat.empty(), lon.value(), !lon.empty(), &w.lat,
                                &w.lon, &c.why)) {
                c.refused = true;
                c.refused_at = i;
                return;
            }
        }
        if (end < nodes.size()) c.newlines += newlines(pos, offset(nodes[end]));
    });

    // The first refused point in the file's order is the one named.
    std::size_t base = 1 + newlines(0, starts.empty() ? 0 : starts[0]);
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        const Chunk& c = chunks[k];
        const std::size_t stop = c.refused ? c.refused_at + 1 : split.end(k);
        for (std::size_t i = split.begin(k); i < stop; ++i)
            points[i].line = points[i].line < 0 ? 0 : static_cast<int>(base) + points[i].line;
        if (c.refused)
            return failure(points[c.refused_at].line, std::string(point_tag) + ": " + c.why);
        base += c.newlines;
    }
    return r;
}

}  // namespace route
