#include "route/grib_winds.h"

#include <sys/stat.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>

#include "route/grib_file.h"
#include "route/grib_grid.h"
#include "route/legs.h"

namespace route {

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kKelvin = 273.15;

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The four fields of one level at one time; null where the file lacks one.
using LevelFields = std::array<const GribField*, 4>;

std::size_t slot(Quantity q) {
    return static_cast<std::size_t>(q);
}

bool complete(const LevelFields& l) {
    return std::all_of(l.begin(), l.end(), [](const GribField* f) { return f != nullptr; });
}

std::string place_text(double lat, double lon) {
    lon = std::remainder(lon, 360.0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f%c %.2f%c", std::fabs(lat), lat < 0 ? 'S' : 'N',
                  std::fabs(lon), lon < 0 ? 'W' : 'E');
    return buf;
}

std::string coverage_text(const LatLonGrid& g) {
    const double south = std::min(g.lat_first, g.lat_last);
    const double north = std::max(g.lat_first, g.lat_last);
    const double west = g.i_negative ? g.lon_last : g.lon_first;
    const double east = g.i_negative ? g.lon_first : g.lon_last;
    const auto lat = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g%c", std::fabs(v), v < 0 ? 'S' : 'N');
        return std::string(b);
    };
    const auto lon = [](double v) {
        v = std::remainder(v, 360.0);
        char b[32];
        std::snprintf(b, sizeof b, "%g%c", std::fabs(v), v < 0 ? 'W' : 'E');
        return std::string(b);
    };
    return lat(south) + " to " + lat(north) + ", " + lon(west) + " to " + lon(east);
}

std::string leg_text(std::size_t leg) {
    return "leg " + std::to_string(leg + 1);
}

// A point along a leg where the wind is taken.
struct Point {
    std::size_t leg;
    double lat, lon;
};

// Where the altitude lies between two levels at one point.
struct Bracket {
    std::size_t lo = 0, hi = 0;  // indices into the levels used
    double f = 0;                // 0 at lo, 1 at hi
};

GribWindsOutcome refuse(std::string why) {
    GribWindsOutcome out;
    out.error.message = std::move(why);
    return out;
}

}  // namespace

void wind_of_vector(double u, double v, int16_t* direction, int16_t* speed) {
    const double knots = std::hypot(u, v) * 3600.0 / kMetresPerNm;
    *speed = static_cast<int16_t>(std::clamp(round_half_away(knots), 0, 999));
    if (*speed == 0) {
        *direction = 0;
        return;
    }
    // The wind blows from where its vector points away from.
    *direction = direction_1_360(std::atan2(-u, -v) * 180.0 / std::numbers::pi);
}

GribWindsOutcome grib_winds(std::FILE* f, std::span<const GribLegEnds> legs, int32_t altitude_ft,
                            int64_t when) {
    CatalogueOutcome read = read_catalogue(f);
    if (!read.ok) return refuse(read.error);
    const GribCatalogue& cat = read.catalogue;
    if (cat.fields.empty())
        return refuse("no u, v, t or gh field on isobaric levels (typeOfLevel isobaricInhPa)");

    // time -> level -> its fields; of two fields for the same slot the later
    // run's counts.
    std::map<int64_t, std::map<long, LevelFields>> by_time;
    for (const GribField& field : cat.fields) {
        const GribField*& at = by_time[field.valid][field.level][slot(field.quantity)];
        if (!at || field.run > at->run) at = &field;
    }
    std::vector<int64_t> times;  // those with two or more complete levels
    std::size_t most_levels = 0;
    int64_t most_at = 0;
    for (const auto& [time, levels] : by_time) {
        const auto n = static_cast<std::size_t>(std::count_if(
            levels.begin(), levels.end(), [](const auto& l) { return complete(l.second); }));
        if (n >= 2) times.push_back(time);
        if (n > most_levels) {
            most_levels = n;
            most_at = time;
        }
    }
    if (most_levels == 0)
        return refuse("no isobaric level has all four of u, v, t and gh for one time");
    if (times.empty())
        return refuse(
            "fewer than two levels: only one isobaric level has all of u, v, t and gh (at " +
            utc_text(most_at) + ")");

    GribWindsOutcome out;
    GribWinds& w = out.winds;
    w.centre = cat.centre;
    w.centre_name = cat.centre_name;
    w.first_valid = times.front();
    w.last_valid = times.back();
    if (when < w.first_valid - kGribSlackMinutes || when > w.last_valid + kGribSlackMinutes)
        return refuse("no forecast for " + utc_text(when) + ": the file's fields are valid " +
                      (w.first_valid == w.last_valid
                           ? "at " + utc_text(w.first_valid)
                           : "from " + utc_text(w.first_valid) + " to " + utc_text(w.last_valid)) +
                      ", and 3 hours either side take the nearest");
    double a = 0;  // the weight of the second time
    if (when <= w.first_valid) {
        w.valid = {w.first_valid};
        w.outside = when < w.first_valid ? -1 : 0;
    } else if (when >= w.last_valid) {
        w.valid = {w.last_valid};
        w.outside = when > w.last_valid ? 1 : 0;
    } else {
        const auto next = std::upper_bound(times.begin(), times.end(), when);
        const int64_t t1 = *(next - 1), t2 = *next;
        if (t1 == when) {
            w.valid = {t1};
        } else {
            w.valid = {t1, t2};
            a = static_cast<double>(when - t1) / static_cast<double>(t2 - t1);
        }
    }
    const std::size_t nt = w.valid.size();

    // The levels complete at every time used.
    std::vector<long> levels;
    for (const auto& [level, fields] : by_time[w.valid.front()]) {
        bool everywhere = complete(fields);
        for (std::size_t k = 1; k < nt && everywhere; ++k) {
            const auto& other = by_time[w.valid[k]];
            const auto it = other.find(level);
            everywhere = it != other.end() && complete(it->second);
        }
        if (everywhere) levels.push_back(level);
    }
    if (levels.size() < 2)
        return refuse("fewer than two levels: between " + utc_text(w.valid.front()) + " and " +
                      utc_text(w.valid.back()) +
                      " no two isobaric levels have all of u, v, t and gh at both times");
    const auto field_of = [&](std::size_t level, std::size_t time, Quantity q) {
        return *by_time[w.valid[time]][levels[level]][slot(q)];
    };

    // The points along every leg, and where each lies on the grid.
    std::vector<Point> points;
    std::vector<GridCell> cells;
    w.legs.resize(legs.size());
    const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const GribLegEnds& leg = legs[i];
        const GeographicLib::GeodesicLine line = earth.InverseLine(
            leg.from.lat, leg.from.lon, leg.to.lat, leg.to.lon,
            GeographicLib::Geodesic::DISTANCE_IN | GeographicLib::Geodesic::LATITUDE |
                GeographicLib::Geodesic::LONGITUDE);
        const double nm = line.Distance() / kMetresPerNm;
        const auto n = static_cast<std::size_t>(std::max(1.0, std::ceil(nm / kGribStepNm)));
        w.legs[i].points = n + 1;
        for (std::size_t k = 0; k <= n; ++k) {
            Point p{i, leg.from.lat, leg.from.lon};
            if (k == n) {
                p.lat = leg.to.lat;
                p.lon = leg.to.lon;
            } else if (k > 0) {
                line.Position(line.Distance() * static_cast<double>(k) / static_cast<double>(n),
                              p.lat, p.lon);
            }
            GridCell cell;
            if (!grid_cell(cat.grid, p.lat, p.lon, &cell))
                return refuse(leg_text(i) + " leaves the grid at " + place_text(p.lat, p.lon) +
                              ": the file covers " + coverage_text(cat.grid));
            points.push_back(p);
            cells.push_back(cell);
        }
    }

    // Decodes the fields, levels by times, and refuses a value missing at a point.
    const auto decode = [&](const std::vector<GribField>& fields, std::string* error) {
        DecodeOutcome d = decode_at(f, cat.grid, fields, cells);
        if (!d.ok) {
            *error = d.error;
            return d;
        }
        for (std::size_t k = 0; k < fields.size(); ++k)
            for (std::size_t p = 0; p < points.size(); ++p)
                if (std::isnan(d.values[k][p])) {
                    const GribField& g = fields[k];
                    *error = leg_text(points[p].leg) + ": " + quantity_name(g.quantity) + " at " +
                             std::to_string(g.level) + " hPa (message " +
                             std::to_string(g.message) + ") has no value at a grid point by " +
                             place_text(points[p].lat, points[p].lon);
                    d.ok = false;
                    return d;
                }
        return d;
    };
    std::vector<int64_t> runs;
    const auto in_time = [&](const DecodeOutcome& d, std::size_t first, std::size_t p) {
        const double v1 = d.values[first][p];
        return nt == 1 ? v1 : v1 + a * (d.values[first + 1][p] - v1);
    };

    // The heights of every level first: they say which levels the rest needs.
    std::vector<GribField> gh;
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t t = 0; t < nt; ++t) gh.push_back(field_of(l, t, Quantity::gh));
    std::string error;
    const DecodeOutcome heights = decode(gh, &error);
    if (!heights.ok) return refuse(error);
    const double metres = altitude_ft * kMetresPerFoot;
    std::vector<Bracket> brackets(points.size());
    std::vector<bool> needed(levels.size());
    std::vector<std::size_t> order(levels.size());
    std::vector<double> h(levels.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
        for (std::size_t l = 0; l < levels.size(); ++l) h[l] = in_time(heights, l * nt, p);
        for (std::size_t l = 0; l < levels.size(); ++l) order[l] = l;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t x, std::size_t y) { return h[x] < h[y]; });
        Bracket& b = brackets[p];
        if (metres <= h[order.front()]) {
            b.lo = b.hi = order.front();
        } else if (metres > h[order.back()]) {
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          ": %d ft is above the file's highest level there, %ld hPa at %.0f m "
                          "(%.0f ft), at %s",
                          static_cast<int>(altitude_ft), levels[order.back()], h[order.back()],
                          h[order.back()] / kMetresPerFoot,
                          place_text(points[p].lat, points[p].lon).c_str());
            return refuse(leg_text(points[p].leg) + buf);
        } else {
            std::size_t k = 1;
            while (h[order[k]] < metres) ++k;
            b.lo = order[k - 1];
            b.hi = order[k];
            const double span = h[b.hi] - h[b.lo];
            b.f = span > 0 ? (metres - h[b.lo]) / span : 0;
        }
        needed[b.lo] = needed[b.hi] = true;
    }
    for (const GribField& g : gh) runs.push_back(g.run);

    // Then u, v and t of the levels that enclose the altitude somewhere.
    std::vector<GribField> uvt;
    std::vector<std::size_t> first_of(levels.size());
    for (std::size_t l = 0; l < levels.size(); ++l) {
        if (!needed[l]) continue;
        first_of[l] = uvt.size();
        for (Quantity q : {Quantity::u, Quantity::v, Quantity::t})
            for (std::size_t t = 0; t < nt; ++t) uvt.push_back(field_of(l, t, q));
    }
    const DecodeOutcome winds = decode(uvt, &error);
    if (!winds.ok) return refuse(error);
    for (const GribField& g : uvt) runs.push_back(g.run);

    std::vector<std::array<double, 3>> sums(legs.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
        const Bracket& b = brackets[p];
        for (std::size_t q = 0; q < 3; ++q) {
            const double lo = in_time(winds, first_of[b.lo] + q * nt, p);
            const double hi = in_time(winds, first_of[b.hi] + q * nt, p);
            sums[points[p].leg][q] += lo + b.f * (hi - lo);
        }
    }
    for (std::size_t i = 0; i < legs.size(); ++i) {
        GribLegWind& leg = w.legs[i];
        const auto n = static_cast<double>(leg.points);
        leg.u = sums[i][0] / n;
        leg.v = sums[i][1] / n;
        leg.temperature = sums[i][2] / n - kKelvin;
        wind_of_vector(leg.u, leg.v, &leg.direction, &leg.speed);
    }
    std::sort(runs.begin(), runs.end());
    runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
    w.runs = std::move(runs);
    out.ok = true;
    return out;
}

GribWindsOutcome grib_winds_file(const std::string& path, std::span<const GribLegEnds> legs,
                                 int32_t altitude_ft, int64_t when) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    if (st.st_size > kMaxGribBytes) return refuse("larger than 2 GiB");
    const std::unique_ptr<std::FILE, FileClose> f(std::fopen(path.c_str(), "rb"));
    if (!f) return refuse(std::strerror(errno));
    return grib_winds(f.get(), legs, altitude_ft, when);
}

}  // namespace route
