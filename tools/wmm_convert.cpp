// Turns NOAA's World Magnetic Model coefficient file (.COF) into the two files
// GeographicLib's MagneticModel reads: NAME.wmm (the model's description) and
// NAME.wmm.cof (its coefficients, little-endian). The published file stays the
// source, byte for byte; only this conversion stands between it and the model.
//
//   wmm_convert WMM2025.COF OUTDIR NAME
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kDegree = 12;

// Column (order m) major, as the coefficient file wants them: n from m to N.
std::size_t cos_index(int n, int m) {
    // Entries before column m: sum over k < m of (N - k + 1).
    const int before = m * (kDegree + 1) - m * (m - 1) / 2;
    return static_cast<std::size_t>(before + n - m);
}
std::size_t sin_index(int n, int m) {
    // Columns 1 to m-1 hold N - k + 1 entries each.
    const int before = (m - 1) * (kDegree + 1) - (m - 1) * m / 2;
    return static_cast<std::size_t>(before + n - m);
}
constexpr std::size_t kCos = (kDegree + 1) * (kDegree + 2) / 2;
constexpr std::size_t kSin = kDegree * (kDegree + 1) / 2;

struct Set {
    std::vector<double> c = std::vector<double>(kCos, 0.0);
    std::vector<double> s = std::vector<double>(kSin, 0.0);
};

void put_le(std::ostream& out, const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    unsigned char buf[8];
    for (std::size_t i = 0; i < n; ++i) buf[i] = b[i];
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < n / 2; ++i) std::swap(buf[i], buf[n - 1 - i]);
    out.write(reinterpret_cast<const char*>(buf), static_cast<std::streamsize>(n));
}

void write_set(std::ostream& out, const Set& set) {
    const int32_t n = kDegree, m = kDegree;
    put_le(out, &n, 4);
    put_le(out, &m, 4);
    for (double v : set.c) put_le(out, &v, 8);
    for (double v : set.s) put_le(out, &v, 8);
}

int fail(const std::string& why) {
    std::cerr << "wmm_convert: " << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: wmm_convert FILE.COF OUTDIR NAME");
    std::ifstream in(argv[1]);
    if (!in) return fail(std::string("cannot read ") + argv[1]);
    const std::string dir = argv[2], name = argv[3];

    std::string line;
    if (!std::getline(in, line)) return fail("empty coefficient file");
    double epoch = 0;
    std::string model, released;
    {
        std::istringstream head(line);
        if (!(head >> epoch >> model >> released)) return fail("bad header line: " + line);
    }
    Set main_field, rate;
    int count = 0;
    for (int lineno = 2; std::getline(in, line); ++lineno) {
        if (line.rfind("9999", 0) == 0) break;
        std::istringstream row(line);
        int n = 0, m = 0;
        double g = 0, h = 0, gdot = 0, hdot = 0;
        if (!(row >> n >> m >> g >> h >> gdot >> hdot) || n < 1 || n > kDegree || m < 0 || m > n)
            return fail("bad coefficient line " + std::to_string(lineno) + ": " + line);
        main_field.c[cos_index(n, m)] = g;
        rate.c[cos_index(n, m)] = gdot;
        if (m > 0) {
            main_field.s[sin_index(n, m)] = h;
            rate.s[sin_index(n, m)] = hdot;
        }
        ++count;
    }
    // Every (n, m) with 1 <= n <= 12 once: 90 lines.
    if (count != static_cast<int>(kCos) - 1) return fail("expected 90 coefficient lines");

    // The release date as ISO: the file writes it MM/DD/YYYY.
    int mo = 0, da = 0, yr = 0;
    std::string iso = released;
    if (std::sscanf(released.c_str(), "%d/%d/%d", &mo, &da, &yr) == 3) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", yr, mo, da);
        iso = buf;
    }
    // An 8-character signature shared by the two files.
    std::string id = model;
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    id = (id + "AAAAAAAA").substr(0, 8);

    std::ofstream wmm(dir + "/" + name + ".wmm");
    wmm << "WMMF-2\n"
        << "# Converted at build time from " << model << ".COF as NOAA publishes it.\n"
        << "Name            " << name << "\n"
        << "Description     World Magnetic Model " << model.substr(model.find('-') + 1) << "\n"
        << "URL             https://www.ncei.noaa.gov/products/world-magnetic-model\n"
        << "Publisher       National Oceanic and Atmospheric Administration\n"
        << "ReleaseDate     " << iso << "\n"
        << "Radius          6371200\n"
        << "NumModels       1\n"
        << "Epoch           " << epoch << "\n"
        << "DeltaEpoch      5\n"
        << "MinTime         " << epoch << "\n"
        << "MaxTime         " << epoch + 5 << "\n"
        << "MinHeight       -1000\n"
        << "MaxHeight       850000\n"
        << "Normalization   schmidt\n"
        << "ID              " << id << "\n";
    std::ofstream cof(dir + "/" + name + ".wmm.cof", std::ios::binary);
    cof.write(id.data(), 8);
    write_set(cof, main_field);
    write_set(cof, rate);
    wmm.close();
    cof.close();
    if (!wmm || !cof) return fail("cannot write the model into " + dir);
    return 0;
}
