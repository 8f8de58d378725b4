// corvalo-plan of an 8-leg trip beside corvalo-import --dry-run of the same
// route, and the same plan with its kneeboard (--pdf) beside it written as
// text alone: wall time, CPU time and peak memory of each over several runs
// (the median is printed), and their ratios. All run in a scratch working
// directory holding links to the run directory's data files and the trip,
// which the importer itself writes from the route first.
//
//   plan_bench RUN_DIR [--runs N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "run_cost.h"

namespace {

// The two commands interleaved, run by run, so that both see the same machine.
void medians(const std::vector<std::string>& a, const std::vector<std::string>& b, int runs,
             Cost* ma, Cost* mb) {
    std::vector<Cost> all_a, all_b;
    for (int i = -1; i < runs; ++i) {  // the first round only warms the caches
        Cost ca, cb;
        if (!measure(a, &ca) || !measure(b, &cb)) {
            std::fprintf(stderr, "plan_bench: %s or %s failed\n", a[0].c_str(), b[0].c_str());
            std::exit(1);
        }
        if (i < 0) continue;
        all_a.push_back(ca);
        all_b.push_back(cb);
    }
    *ma = median_cost(all_a);
    *mb = median_cost(all_b);
}

// Nine airfields of the American midwest, 20 to 60 NM apart: eight legs.
constexpr const char* kRoute =
    "KJOT 41.517778 -88.175556\n"
    "DPA 41.907778 -88.248611\n"
    "RFD 42.195361 -89.097222\n"
    "KFEP 42.246111 -89.582222\n"
    "KDBQ 42.402000 -90.709500\n"
    "KCID 41.884694 -91.710806\n"
    "KMLI 41.448500 -90.507500\n"
    "KPIA 40.664200 -89.693300\n"
    "KIKK 41.071389 -87.846111\n";

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: plan_bench RUN_DIR [--runs N]\n");
        return 2;
    }
    const std::string run_dir = fs::absolute(argv[1]).string();
    int runs = 21;
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    char dir[] = "/tmp/plan-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    for (const auto& e : fs::directory_iterator(run_dir))
        if (e.path().extension() == ".dat")
            fs::create_symlink(e.path(), fs::path(dir) / e.path().filename());
    fs::current_path(dir);
    if (std::FILE* f = std::fopen("route.txt", "w")) {
        std::fputs(kRoute, f);
        std::fclose(f);
    }
    const std::string importer = run_dir + "/corvalo-import";
    const std::string planner = run_dir + "/corvalo-plan";
    Cost made;
    if (!measure({importer, "--date", "2026-06-01", "--wind", "270@15", "route.txt", "EIGHT"},
                 &made)) {
        std::fprintf(stderr, "plan_bench: the importer could not write the trip\n");
        return 1;
    }
    const std::vector<std::string> log = {planner,      "--aircraft",
                                          "cessna 182", "--rpm",
                                          "2400",       "--mp",
                                          "23",         "--altitude",
                                          "6000",       "--temp-departure",
                                          "60",         "--temp-cruise",
                                          "40",         "--elev-departure",
                                          "582",        "--elev-arrival",
                                          "625",        "--fuel",
                                          "80",         "--departure",
                                          "14:00",      "--format",
                                          "log",        "EIGHT"};
    std::vector<std::string> pdf = log;
    pdf.insert(pdf.end() - 1, {"--pdf", "EIGHT.pdf"});
    Cost plan, import, kneeboard, text;
    medians(log, {importer, "--dry-run", "--date", "2026-06-01", "--wind", "270@15", "route.txt"},
            runs, &plan, &import);
    // The kneeboard beside the same plan written as text alone.
    medians(pdf, log, runs, &kneeboard, &text);
    fs::current_path("/");
    fs::remove_all(dir);

    std::printf("8 legs, median of %d runs, interleaved\n\n", runs);
    std::printf("| measure                          | wall ms | CPU ms | peak MB |\n");
    std::printf("|----------------------------------|---------|--------|---------|\n");
    auto row = [](const char* name, const Cost& c) {
        std::printf("| %-32s | %7.2f | %6.2f | %7.1f |\n", name, c.wall_s * 1e3, c.cpu_s * 1e3,
                    static_cast<double>(c.peak_kb) / 1024.0);
    };
    row("corvalo plan (trip of 8 legs)", plan);
    row("corvalo-import --dry-run (route)", import);
    row("corvalo plan --pdf", kneeboard);
    row("corvalo plan --format log", text);
    auto ratio = [](const char* name, const Cost& a, const Cost& b) {
        std::printf("%s: wall %.2f x, CPU %.2f x, peak memory %.2f x\n", name, a.wall_s / b.wall_s,
                    a.cpu_s / b.cpu_s,
                    static_cast<double>(a.peak_kb) / static_cast<double>(b.peak_kb));
    };
    std::printf("\n");
    ratio("plan / import", plan, import);
    ratio("--pdf / --format log", kneeboard, text);
    return 0;
}
