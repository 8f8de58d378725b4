// Builds the 80 aircraft performance files from the aircraft source:
//   aircraft_builder <source> <output directory>
//   aircraft_builder --compare <source>                 (prints the fit tables)
//   aircraft_builder --update-readme <source> <README>  (rewrites them in place)
//   aircraft_builder --show <source> <type> N|A|B|D [bhp|tas|gph]  (one file's records)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft_source.h"
#include "core/perf_record.h"
#include "fit_report.h"
#include "perf_model.h"

namespace {

using acmodel::Aircraft;
using acmodel::Band;

constexpr int kAltitudes = (acmodel::kLastAlt - acmodel::kFirstAlt) / 1000 + 1;
constexpr int kRpms = (acmodel::kLastRpm - acmodel::kFirstRpm) / 100 + 1;
constexpr int kMps = acmodel::kLastMp - acmodel::kFirstMp + 1;

// Record numbers (from 1) as the planner addresses them.
long normal_record(int alt, int rpm) {
    return rpm / 100 + alt / 100 - 39;
}
long hp_record(int alt, int rpm, int mp) {
    return 1 + 200L * (alt / 1000 - 2) + 25L * ((rpm - 2000) / 100) + (mp - 16);
}

void put(std::vector<unsigned char>& buf, long n, const fltdata& r) {
    encode_record(r, buf.data() + (n - 1) * static_cast<long>(kRecordSize));
}

std::vector<unsigned char> band_file(const Aircraft& ac, Band band) {
    const long records = ac.uses_mp ? 200L * kAltitudes : 10L * kAltitudes;
    std::vector<unsigned char> buf(static_cast<std::size_t>(records) * kRecordSize, 0);
    for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
        for (int rpm = acmodel::kFirstRpm; rpm <= acmodel::kLastRpm; rpm += 100) {
            if (!ac.uses_mp) {
                put(buf, normal_record(alt, rpm), acmodel::cruise_record(ac, band, alt, rpm, 0));
                continue;
            }
            for (int mp = acmodel::kFirstMp; mp <= acmodel::kLastMp; ++mp)
                put(buf, hp_record(alt, rpm, mp), acmodel::cruise_record(ac, band, alt, rpm, mp));
        }
    }
    return buf;
}

bool default_file(const Aircraft& ac, std::vector<unsigned char>* buf) {
    buf->assign(kAltitudes * kRecordSize, 0);
    std::vector<fltdata> records;
    if (!acmodel::default_records(ac, &records)) {
        std::fprintf(stderr, "%s: a table altitude without a flyable setting\n", ac.name.c_str());
        return false;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        put(*buf, static_cast<long>(i) + 1, records[i]);
    return true;
}

// Written beside the target and renamed over it, so a failed run leaves the old file.
bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot create %s\n", tmp.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool load(const char* source, std::vector<Aircraft>* fleet) {
    std::string error;
    if (acmodel::load_aircraft(source, fleet, &error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

int build(const char* source, const std::string& out_dir) {
    std::vector<Aircraft> fleet;
    if (!load(source, &fleet)) return 1;
    const Band bands[3] = {Band::normal, Band::above, Band::below};
    for (const Aircraft& ac : fleet) {
        for (int i = 0; i < 3; ++i) {
            if (!write_file(out_dir + "/" + ac.files[i], band_file(ac, bands[i]))) return 1;
        }
        std::vector<unsigned char> d;
        if (!default_file(ac, &d) || !write_file(out_dir + "/" + ac.files[3], d)) return 1;
    }
    return 0;
}

int update_readme(const char* source, const char* readme) {
    std::vector<Aircraft> fleet;
    if (!load(source, &fleet)) return 1;
    std::ifstream in(readme);
    std::stringstream text;
    text << in.rdbuf();
    const std::string old = text.str();
    const std::size_t b = old.find(acmodel::kFitTableBegin);
    const std::size_t e = old.find(acmodel::kFitTableEnd);
    if (!in || b == std::string::npos || e == std::string::npos || e < b) {
        std::fprintf(stderr, "%s: fit table markers not found\n", readme);
        return 1;
    }
    const std::string updated = old.substr(0, b + std::strlen(acmodel::kFitTableBegin)) +
                                acmodel::fit_markdown(fleet) + old.substr(e);
    return write_file(readme, std::vector<unsigned char>(updated.begin(), updated.end())) ? 0 : 1;
}

// One figure of every record of a file as a grid: a line per altitude
// without manifold pressure, a block per altitude (a line per rpm) with it.
// "." is a record of zeros; each altitude also shows its full-power climb.
std::string cell(const fltdata& r, const std::string& field) {
    char buf[16];
    if (r.tas == 0) return ".";
    if (field == "gph")
        std::snprintf(buf, sizeof buf, "%.1f", r.fc);
    else
        std::snprintf(buf, sizeof buf, "%d", field == "tas" ? r.tas : r.bhp);
    return buf;
}

int show(const char* source, const std::string& type, const std::string& file,
         const std::string& field) {
    std::vector<Aircraft> fleet;
    if (!load(source, &fleet)) return 1;
    const Aircraft* ac = nullptr;
    for (const Aircraft& a : fleet) {
        if (a.name == type) ac = &a;
    }
    const std::string files = "NABD";
    const std::size_t f = file.size() == 1 ? files.find(file[0]) : std::string::npos;
    if (!ac || f == std::string::npos || (field != "bhp" && field != "tas" && field != "gph")) {
        std::fprintf(stderr,
                     "no type '%s', file '%s' (N, A, B, D) or figure '%s' (bhp, tas, gph)\n",
                     type.c_str(), file.c_str(), field.c_str());
        return 2;
    }
    std::printf("%s, %s file %s\n", ac->name.c_str(), file.c_str(), ac->files[f].c_str());
    if (f == 3) {
        std::printf("   alt  rpm  mp  %%BHP  KTAS   GPH   ROC  KIAS\n");
        std::vector<fltdata> records;
        if (!acmodel::default_records(*ac, &records)) {
            std::printf("none\n");
            return 1;
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            const fltdata& r = records[i];
            std::printf("%6d %4d %3d %5d %5d %5.1f %5d %5d\n",
                        acmodel::kFirstAlt + 1000 * static_cast<int>(i), r.rpm, r.mp, r.bhp, r.tas,
                        r.fc, r.rc, r.cs);
        }
        return 0;
    }
    const Band band = f == 0 ? Band::normal : f == 1 ? Band::above : Band::below;
    const int width = field == "gph" ? 5 : 4;
    auto roc = [&](int alt) {
        return static_cast<int>(acmodel::rate_of_climb(*ac, alt, acmodel::band_deviation(band)));
    };
    if (!ac->uses_mp) {
        std::printf("%s by rpm\n   alt", field.c_str());
        for (int rpm = acmodel::kFirstRpm; rpm <= acmodel::kLastRpm; rpm += 100)
            std::printf(" %*d", width + 1, rpm);
        std::printf("    ROC\n");
    }
    for (int alt = acmodel::kFirstAlt; alt <= acmodel::kLastAlt; alt += 1000) {
        if (!ac->uses_mp) {
            std::printf("%6d", alt);
            for (int rpm = acmodel::kFirstRpm; rpm <= acmodel::kLastRpm; rpm += 100)
                std::printf(" %*s", width + 1,
                            cell(acmodel::cruise_record(*ac, band, alt, rpm, 0), field).c_str());
            std::printf(" %6d\n", roc(alt));
            continue;
        }
        std::printf("%d ft, ROC %d, %s by rpm and inHg\n    ", alt, roc(alt), field.c_str());
        for (int mp = acmodel::kFirstMp; mp <= acmodel::kLastMp; ++mp)
            std::printf("%*d", width, mp);
        std::printf("\n");
        for (int rpm = acmodel::kFirstRpm; rpm <= acmodel::kLastRpm; rpm += 100) {
            std::printf("%4d", rpm);
            for (int mp = acmodel::kFirstMp; mp <= acmodel::kLastMp; ++mp)
                std::printf("%*s", width,
                            cell(acmodel::cruise_record(*ac, band, alt, rpm, mp), field).c_str());
            std::printf("\n");
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--compare") == 0) {
        std::vector<Aircraft> fleet;
        if (!load(argv[2], &fleet)) return 1;
        std::fputs(acmodel::fit_markdown(fleet).c_str(), stdout);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--update-readme") == 0)
        return update_readme(argv[2], argv[3]);
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--show") == 0)
        return show(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "bhp");
    if (argc == 3 && argv[1][0] != '-') return build(argv[1], argv[2]);
    std::fprintf(stderr,
                 "usage: aircraft_builder <source> <output dir>\n"
                 "       aircraft_builder --compare <source>\n"
                 "       aircraft_builder --update-readme <source> <README.md>\n"
                 "       aircraft_builder --show <source> <type> N|A|B|D [bhp|tas|gph]\n");
    return 2;
}
