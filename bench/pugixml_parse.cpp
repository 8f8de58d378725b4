// The baseline of the import bench: pugixml parses the whole file and the
// route's points are walked, nothing more.
#include <cstdio>
#include <pugixml.hpp>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    pugi::xml_document doc;
    if (!doc.load_file(argv[1])) return 1;
    std::size_t points = 0;
    for (const pugi::xml_node pt : doc.child("gpx").child("rte").children("rtept"))
        points += !pt.attribute("lat").empty();
    std::printf("%zu\n", points);
    return 0;
}
