// corvalo-import --dry-run on a long GPX route beside a plain pugixml parse of
// the same file: wall time, CPU time and peak memory of each, over several
// runs (the median is printed), and their ratios.
//
//   import_bench IMPORTER PARSER [--waypoints N] [--runs N]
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

namespace {

struct Cost {
    double wall_s = 0, cpu_s = 0;
    long peak_kb = 0;
};

// Runs argv with stdout to /dev/null; false when it fails.
bool measure(const std::vector<std::string>& argv, Cost* c) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    if (pid < 0 || wait4(pid, &status, 0, &ru) != pid) return false;
    const auto t1 = std::chrono::steady_clock::now();
    c->wall_s = std::chrono::duration<double>(t1 - t0).count();
    c->cpu_s = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
               static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    c->peak_kb = ru.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Cost median(const std::vector<std::string>& argv, int runs) {
    std::vector<Cost> all;
    // One run first, not counted: the program and the file come into the cache.
    for (int i = -1; i < runs; ++i) {
        Cost c;
        if (!measure(argv, &c)) {
            std::fprintf(stderr, "import_bench: %s failed\n", argv[0].c_str());
            std::exit(1);
        }
        if (i >= 0) all.push_back(c);
    }
    auto mid = [&](auto field) {
        std::vector<double> v;
        for (const Cost& c : all) v.push_back(field(c));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    Cost m;
    m.wall_s = mid([](const Cost& c) { return c.wall_s; });
    m.cpu_s = mid([](const Cost& c) { return c.cpu_s; });
    m.peak_kb =
        static_cast<long>(mid([](const Cost& c) { return static_cast<double>(c.peak_kb); }));
    return m;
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: import_bench IMPORTER PARSER [--waypoints N] [--runs N]\n");
        return 2;
    }
    int waypoints = 100000, runs = 7;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--waypoints") == 0) waypoints = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    }
    char dir[] = "/tmp/import-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string route = std::string(dir) + "/route.gpx";
    write_route(route, waypoints);

    const Cost parse = median({argv[2], route}, runs);
    const Cost import = median({argv[1], "--dry-run", "--date", "2026-01-01", route}, runs);
    const Cost fixed = median({argv[1], "--dry-run", "--variation", "0", route}, runs);
    std::remove(route.c_str());
    rmdir(dir);

    std::printf("%d waypoints, median of %d runs\n\n", waypoints, runs);
    std::printf("| measure                          | wall s | CPU s | peak MB |\n");
    std::printf("|----------------------------------|--------|-------|---------|\n");
    auto row = [](const char* name, const Cost& c) {
        std::printf("| %-32s | %6.3f | %5.3f | %7.1f |\n", name, c.wall_s, c.cpu_s,
                    static_cast<double>(c.peak_kb) / 1024.0);
    };
    row("pugixml parse", parse);
    row("corvalo-import --dry-run (WMM)", import);
    row("corvalo-import --dry-run (chart)", fixed);
    std::printf("\nimport / parse: wall %.1f x, CPU %.1f x, peak memory %.1f x (target: 2 x)\n",
                import.wall_s / parse.wall_s, import.cpu_s / parse.cpu_s,
                static_cast<double>(import.peak_kb) / static_cast<double>(parse.peak_kb));
    return 0;
}
