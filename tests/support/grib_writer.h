#pragma once
// GRIB messages written for a test with ecCodes from its own samples: a small
// regular latitude/longitude grid in any scanning order, one field a message
// (or several, as NCEP writes u and v), with values from a function of the
// place, so that a test knows every grid point's value. No GoogleTest here:
// the bench writes its file with it too.
#include <eccodes.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace grib_writer {

struct Grid {
    long ni = 5, nj = 5;
    double lat_first = 44, lon_first = -92;  // the first point of the file's order
    double lat_last = 40, lon_last = -88;
    bool i_negative = false, j_consecutive = false, alternate_rows = false;
};

struct Field {
    std::string name = "t";  // ecCodes' shortName
    long level = 850;        // hPa
    std::string level_type = "isobaricInhPa";
    long date = 20260601, time = 1200, step = 0;  // the run, and hours after it
    std::function<double(double lat, double lon)> value = [](double, double) { return 0.0; };
    std::vector<std::size_t> missing;  // the places in the file's order without a value
    // Enough that a test's hand-worked values come back to 1e-6 or so.
    long bits = 32;
};

inline Field field(std::string name, long level, std::string level_type = "isobaricInhPa") {
    Field f;
    f.name = std::move(name);
    f.level = level;
    f.level_type = std::move(level_type);
    return f;
}

// The place of the value at `k` in the order ecCodes gives and takes the
// values (a file whose rows alternate is turned by ecCodes itself).
inline void place(const Grid& g, std::size_t k, double* lat, double* lon) {
    const auto n = static_cast<long>(k);
    long i = g.j_consecutive ? n / g.nj : n % g.ni;
    long j = g.j_consecutive ? n % g.nj : n / g.ni;
    double span = g.i_negative ? g.lon_first - g.lon_last : g.lon_last - g.lon_first;
    span = std::fmod(span + 720.0, 360.0);
    const double step = span / static_cast<double>(g.ni - 1);
    *lon = g.lon_first + (g.i_negative ? -1 : 1) * step * static_cast<double>(i);
    *lat = g.lat_first +
           (g.lat_last - g.lat_first) * static_cast<double>(j) / static_cast<double>(g.nj - 1);
}

inline void check(int err, const char* what) {
    if (err != 0) {
        std::fprintf(stderr, "grib_writer: %s: %s\n", what, codes_get_error_message(err));
        std::abort();
    }
}

// A handle of the sample (regular_ll_pl_grib2, regular_ll_pl_grib1) made into
// the field on the grid.
inline codes_handle* handle(const Grid& g, const Field& f,
                            const char* sample = "regular_ll_pl_grib2",
                            const char* centre = "kwbc") {
    codes_handle* h = codes_grib_handle_new_from_samples(nullptr, sample);
    if (!h) std::abort();
    std::size_t len = 0;
    const auto text = [&](const char* key, const std::string& v) {
        len = v.size();
        check(codes_set_string(h, key, v.c_str(), &len), key);
    };
    text("centre", centre);
    check(codes_set_long(h, "Ni", g.ni), "Ni");
    check(codes_set_long(h, "Nj", g.nj), "Nj");
    check(codes_set_long(h, "iScansNegatively", g.i_negative), "iScansNegatively");
    check(codes_set_long(h, "jScansPositively", g.lat_last > g.lat_first), "jScansPositively");
    check(codes_set_long(h, "jPointsAreConsecutive", g.j_consecutive), "jPointsAreConsecutive");
    if (g.alternate_rows)
        check(codes_set_long(h, "alternativeRowScanning", 1), "alternativeRowScanning");
    check(codes_set_double(h, "latitudeOfFirstGridPointInDegrees", g.lat_first), "lat1");
    check(codes_set_double(h, "longitudeOfFirstGridPointInDegrees", g.lon_first), "lon1");
    check(codes_set_double(h, "latitudeOfLastGridPointInDegrees", g.lat_last), "lat2");
    check(codes_set_double(h, "longitudeOfLastGridPointInDegrees", g.lon_last), "lon2");
    double span = g.i_negative ? g.lon_first - g.lon_last : g.lon_last - g.lon_first;
    span = std::fmod(span + 720.0, 360.0);
    check(codes_set_double(h, "iDirectionIncrementInDegrees", span / static_cast<double>(g.ni - 1)),
          "di");
    check(codes_set_double(h, "jDirectionIncrementInDegrees",
                           std::fabs(g.lat_last - g.lat_first) / static_cast<double>(g.nj - 1)),
          "dj");
    text("typeOfLevel", f.level_type);
    check(codes_set_long(h, "level", f.level), "level");
    text("shortName", f.name);
    check(codes_set_long(h, "dataDate", f.date), "dataDate");
    check(codes_set_long(h, "dataTime", f.time), "dataTime");
    check(codes_set_long(h, "stepRange", f.step), "stepRange");
    check(codes_set_long(h, "bitsPerValue", f.bits), "bitsPerValue");
    const std::size_t n = static_cast<std::size_t>(g.ni * g.nj);
    std::vector<double> values(n);
    for (std::size_t k = 0; k < n; ++k) {
        double lat = 0, lon = 0;
        place(g, k, &lat, &lon);
        values[k] = f.value(lat, lon);
    }
    if (!f.missing.empty()) {
        check(codes_set_long(h, "bitmapPresent", 1), "bitmapPresent");
        check(codes_set_double(h, "missingValue", 9999), "missingValue");
        for (std::size_t k : f.missing) values[k] = 9999;
    }
    check(codes_set_double_array(h, "values", values.data(), n), "values");
    return h;
}

inline std::string bytes_of(codes_handle* h) {
    const void* m = nullptr;
    std::size_t size = 0;
    check(codes_get_message(h, &m, &size), "message");
    std::string out(static_cast<const char*>(m), size);
    codes_handle_delete(h);
    return out;
}

// One message of one field.
inline std::string message(const Grid& g, const Field& f,
                           const char* sample = "regular_ll_pl_grib2",
                           const char* centre = "kwbc") {
    return bytes_of(handle(g, f, sample, centre));
}

// One GRIB2 message holding several fields, each after the first from its
// product section on.
inline std::string multi_message(const Grid& g, const std::vector<Field>& fields) {
    codes_multi_handle* mh = codes_grib_multi_handle_new(nullptr);
    std::vector<codes_handle*> handles;
    for (const Field& f : fields) {
        handles.push_back(handle(g, f));
        check(codes_grib_multi_handle_append(handles.back(), 4, mh), "append");
    }
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* mem = open_memstream(&buf, &size);
    check(codes_grib_multi_handle_write(mh, mem), "write");
    std::fclose(mem);
    std::string out(buf, size);
    std::free(buf);
    codes_grib_multi_handle_delete(mh);
    for (codes_handle* h : handles) codes_handle_delete(h);
    return out;
}

}  // namespace grib_writer
