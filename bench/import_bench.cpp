// corvalo-import on one thread against its floor: a dry run of a long GPX
// route and the import of a 72-leg one (nine trips written, --split), each
// beside the floor program on the same file (pugixml's parse and
// GeographicLib's inverse, midpoint and magnetic model per leg), and the dry
// run's memory beside a plain pugixml parse. Wall time, CPU time and peak
// memory of each, the runs of all of them interleaved (the median is
// printed), and their ratios.
//
//   import_bench IMPORTER PARSER FLOOR MODEL-DIR [--waypoints N] [--runs N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "run_cost.h"

namespace {

struct Measure {
    const char* name;
    std::vector<std::string> argv;
    std::vector<Cost> runs;
    Cost median;
};

// Every measure once a round, one round first not counted (the programs and
// files come into the cache), so that a change in the machine's load falls on
// all of them alike.
void run_interleaved(std::vector<Measure>& measures, int runs) {
    for (int i = -1; i < runs; ++i)
        for (Measure& m : measures) {
            Cost c;
            if (!measure(m.argv, &c)) {
                std::fprintf(stderr, "import_bench: %s failed\n", m.name);
                std::exit(1);
            }
            if (i >= 0) m.runs.push_back(c);
        }
    for (Measure& m : measures) m.median = median_cost(m.runs);
}

// A survey-like route over the American midwest: rows 0.05 degrees apart
// flown back and forth, points 0.02 degrees (about a mile) apart, so that no
// point is merged away and every one makes a leg.
void write_route(const std::string& path, int waypoints) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
                 "creator=\"import_bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n<rte>\n"
                 "<name>Survey</name>\n");
    constexpr int kCols = 2000;
    for (int i = 0; i < waypoints; ++i) {
        const int row = i / kCols;
        int col = i % kCols;
        if (row % 2) col = kCols - 1 - col;
        std::fprintf(f, "<rtept lat=\"%.6f\" lon=\"%.6f\"><name>WP%05d</name></rtept>\n",
                     30 + row * 0.05, -120 + col * 0.02, i);
    }
    std::fprintf(f, "</rte>\n</gpx>\n");
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: import_bench IMPORTER PARSER FLOOR MODEL-DIR [--waypoints N] "
                     "[--runs N]\n");
        return 2;
    }
    int waypoints = 100000, runs = 11;
    for (int i = 5; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--waypoints") == 0) waypoints = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    }
    const std::string importer = argv[1], parser = argv[2], floor = argv[3], model = argv[4];
    char dir[] = "/tmp/import-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string route = std::string(dir) + "/route.gpx";
    const std::string split = std::string(dir) + "/split.gpx";
    write_route(route, waypoints);
    write_route(split, 73);

    std::vector<Measure> m = {
        {"pugixml parse", {parser, route}, {}, {}},
        {"floor", {floor, route, model}, {}, {}},
        {"corvalo-import --dry-run (WMM)",
         {importer, "--dry-run", "--date", "2026-01-01", route},
         {},
         {}},
        {"corvalo-import --dry-run (chart)",
         {importer, "--dry-run", "--variation", "0", route},
         {},
         {}},
        {"floor, 72 legs", {floor, split, model}, {}, {}},
        {"corvalo-import --dry-run, 72 legs",
         {importer, "--dry-run", "--date", "2026-01-01", split},
         {},
         {}},
        {"corvalo-import --split, 72 legs",
         {importer, "--force", "--split", "--into", dir, "--date", "2026-01-01", split, "T"},
         {},
         {}},
    };
    run_interleaved(m, runs);
    for (const char* trip : {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"})
        std::remove((std::string(dir) + "/" + trip).c_str());
    std::remove(route.c_str());
    std::remove(split.c_str());
    rmdir(dir);

    std::printf("%d waypoints, median of %d interleaved runs\n\n", waypoints, runs);
    std::printf("| measure                           | wall s | CPU s | peak MB |\n");
    std::printf("|-----------------------------------|--------|-------|---------|\n");
    for (const Measure& x : m)
        std::printf("| %-33s | %6.3f | %5.3f | %7.1f |\n", x.name, x.median.wall_s, x.median.cpu_s,
                    static_cast<double>(x.median.peak_kb) / 1024.0);
    const Cost &parse = m[0].median, &fl = m[1].median, &dry = m[2].median, &fl72 = m[4].median,
               &dry72 = m[5].median, &split72 = m[6].median;
    std::printf("\ndry run / floor: wall %.2f x, CPU %.2f x (goal: 1.10 x)\n",
                dry.wall_s / fl.wall_s, dry.cpu_s / fl.cpu_s);
    std::printf("dry run / parse: peak memory %.2f x (goal: 2.0 x)\n",
                static_cast<double>(dry.peak_kb) / static_cast<double>(parse.peak_kb));
    std::printf("72-leg dry run / floor: wall %.2f x, CPU %.2f x (goal: 1.10 x)\n",
                dry72.wall_s / fl72.wall_s, dry72.cpu_s / fl72.cpu_s);
    std::printf("72-leg import / floor: wall %.2f x, CPU %.2f x (nine trips written and synced)\n",
                split72.wall_s / fl72.wall_s, split72.cpu_s / fl72.cpu_s);
    return 0;
}
