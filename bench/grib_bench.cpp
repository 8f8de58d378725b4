// corvalo-import --winds-grib on a route of 8 legs beside the floor, which
// decodes the same GRIB messages with ecCodes and does nothing else: wall
// time, CPU time and peak memory of each, over several runs (the median is
// printed), and their ratios. The file is written here with ecCodes: 0.25
// degree over North America (10N to 70N, 170W to 50W, 481 x 241 points), the
// 13 isobaric levels of the global models' open data from 1000 to 50 hPa,
// gh, t, relative humidity (which nothing reads) and u with v in one message
// as NCEP writes them, valid at 00, 03 and 06Z, packed in 16 bits.
//
//   grib_bench IMPORTER FLOOR [--runs N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "run_cost.h"
#include "support/grib_writer.h"

namespace {

Cost median(const std::vector<std::string>& argv, int runs) {
    std::vector<Cost> all;
    // One run first, not counted: the program and the file come into the cache.
    for (int i = -1; i < runs; ++i) {
        Cost c;
        if (!measure(argv, &c)) {
            std::fprintf(stderr, "grib_bench: %s failed\n", argv[0].c_str());
            std::exit(1);
        }
        if (i >= 0) all.push_back(c);
    }
    return median_cost(all);
}

// The standard atmosphere's heights of the levels, in metres.
struct Level {
    long hpa;
    double gh;
};
constexpr Level kLevels[] = {{1000, 111},  {925, 762},   {850, 1457}, {700, 3012},  {600, 4206},
                             {500, 5574},  {400, 7185},  {300, 9164}, {250, 10363}, {200, 11784},
                             {150, 13608}, {100, 16180}, {50, 20576}};

void write_file(const std::string& path) {
    grib_writer::Grid g;
    g.ni = 481;
    g.nj = 241;
    g.lat_first = 70;
    g.lon_first = -170;
    g.lat_last = 10;
    g.lon_last = -50;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    const double rad = M_PI / 180;
    for (long step : {0L, 3L, 6L}) {
        for (const Level& l : kLevels) {
            // Smooth fields that change with place, level and time, as a
            // model's do; 7500 ft stays between 850 and 700 hPa everywhere.
            const double s = static_cast<double>(step);
            const auto field = [&](const char* name, auto fn) {
                grib_writer::Field x = grib_writer::field(name, l.hpa);
                x.date = 20260601;
                x.time = 0;
                x.step = step;
                x.value = fn;
                x.bits = 16;
                return x;
            };
            const auto gh = field("gh", [&](double lat, double lon) {
                return l.gh + 60 * std::sin(lat * rad * 3) * std::cos(lon * rad * 2 + s / 10);
            });
            const auto t = field("t", [&](double lat, double lon) {
                return 288.15 - 0.0065 * std::min(l.gh, 11000.0) - 0.3 * (lat - 40) +
                       2 * std::cos(lon * rad * 3) + s / 6;
            });
            const auto r = field("r", [&](double lat, double lon) {
                return 50 + 40 * std::sin(lat * rad * 5 + lon * rad * 4);
            });
            const auto u = field("u", [&](double lat, double lon) {
                return 5 + 25 * std::sin((lat - 10) * rad * 3) * (1 + l.gh / 12000) +
                       4 * std::cos(lon * rad * 5 - s / 5);
            });
            const auto v = field("v", [&](double lat, double lon) {
                return 8 * std::sin(lon * rad * 4 + lat * rad + s / 4);
            });
            std::string bytes = grib_writer::message(g, gh) + grib_writer::message(g, t) +
                                grib_writer::message(g, r) + grib_writer::multi_message(g, {u, v});
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        }
    }
    std::fclose(f);
}

// Eight legs across the Midwest, 60 to 150 NM each.
void write_route(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f,
                 "KJOT 41.517778 -88.175556\nKRFD 42.195361 -89.097222\nKDBQ 42.402000 "
                 "-90.709472\nKDSM 41.533972 -93.663083\nKOMA 41.303167 -95.894069\nKSUX 42.402603 "
                 "-96.384367\nKFSD 43.582014 -96.741914\nKABR 45.449056 -98.421833\nKBIS 46.772744 "
                 "-100.757922\n");
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: grib_bench IMPORTER FLOOR [--runs N]\n");
        return 2;
    }
    int runs = 11;
    for (int i = 3; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    char dir[] = "/tmp/grib-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string grib = std::string(dir) + "/na.grib2";
    const std::string route = std::string(dir) + "/route.txt";
    write_file(grib);
    write_route(route);

    // 01:30Z: between the fields of 00Z and 03Z, both read.
    const Cost floor =
        median({argv[2], grib, "202606010000", "202606010300", "--", "850", "700"}, runs);
    const std::vector<std::string> grid = {
        "--winds-grib", grib, "--altitude", "7500", "--time", "2026-06-01T01:30Z", route};
    const auto importer = [&](std::vector<std::string> first) {
        first.insert(first.begin(), {argv[1], "--dry-run"});
        first.insert(first.end(), grid.begin(), grid.end());
        return first;
    };
    const Cost chart = median(importer({"--variation", "0"}), runs);
    const Cost model = median(importer({"--date", "2026-06-01"}), runs);
    std::FILE* probe = std::fopen(grib.c_str(), "rb");
    std::fseek(probe, 0, SEEK_END);
    const long bytes = std::ftell(probe);
    std::fclose(probe);
    std::remove(grib.c_str());
    std::remove(route.c_str());
    rmdir(dir);

    std::printf("GRIB2 file of %.1f MB, 8 legs, median of %d runs\n\n", bytes / 1e6, runs);
    std::printf("| measure                          | wall s | CPU s | peak MB |\n");
    std::printf("|----------------------------------|--------|-------|---------|\n");
    auto row = [](const char* name, const Cost& c) {
        std::printf("| %-32s | %6.3f | %5.3f | %7.1f |\n", name, c.wall_s, c.cpu_s,
                    static_cast<double>(c.peak_kb) / 1024.0);
    };
    row("ecCodes floor", floor);
    row("corvalo-import (chart variation)", chart);
    row("corvalo-import (WMM variation)", model);
    for (const auto& [name, c] : {std::pair{"chart", chart}, std::pair{"WMM", model}})
        std::printf("\nimport (%s) / floor: wall %.2f x, CPU %.2f x, peak memory %.2f x", name,
                    c.wall_s / floor.wall_s, c.cpu_s / floor.cpu_s,
                    static_cast<double>(c.peak_kb) / static_cast<double>(floor.peak_kb));
    std::printf("\n(goal: 1.20 x in time, 1.5 x in memory)\n");
    return 0;
}
