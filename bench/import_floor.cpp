// The floor of the import bench: what any program must do for a route's
// legs, on one thread. pugixml parses the file; for each leg between
// consecutive route points GeographicLib solves the inverse geodesic, finds
// the midpoint and evaluates the magnetic model there; one sum is printed so
// that nothing is left out as unused.
//
//   import_floor ROUTE.gpx MODEL-DIR
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/MagneticModel.hpp>
#include <cstdio>
#include <pugixml.hpp>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    pugi::xml_document doc;
    if (!doc.load_file(argv[1])) return 1;
    struct Point {
        double lat, lon;
    };
    std::vector<Point> points;
    for (const pugi::xml_node pt : doc.child("gpx").child("rte").children("rtept"))
        points.push_back({pt.attribute("lat").as_double(), pt.attribute("lon").as_double()});
    const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
    const GeographicLib::MagneticModel model("wmm2025", argv[2]);
    double sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point &a = points[i - 1], &b = points[i];
        const GeographicLib::GeodesicLine line = g.InverseLine(a.lat, a.lon, b.lat, b.lon);
        double lat = 0, lon = 0, azi = 0;
        line.Position(line.Distance() / 2, lat, lon, azi);
        double bx = 0, by = 0, bz = 0, h = 0, f = 0, d = 0, inc = 0;
        model(2026.0, lat, lon, 0, bx, by, bz);
        GeographicLib::MagneticModel::FieldComponents(bx, by, bz, h, f, d, inc);
        sum += line.Distance() + azi + d;
    }
    std::printf("%zu legs, %.3f\n", points.size() - 1, sum);
    return 0;
}
