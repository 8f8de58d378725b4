#include "route/grib_grid.h"

#include <algorithm>
#include <cmath>

namespace route {

namespace {

// A place this close to the grid's edge (in grid steps) is on it: the
// geodesic's points and the file's degrees are both rounded.
constexpr double kEdge = 1e-9;

// The longitude step, east positive along the file's rows.
double lon_step(const LatLonGrid& g) {
    double span = g.i_negative ? g.lon_first - g.lon_last : g.lon_last - g.lon_first;
    span = std::fmod(span, 360.0);
    if (span < 0) span += 360.0;
    return span / static_cast<double>(g.ni - 1);
}

bool wraps(const LatLonGrid& g) {
    const double step = lon_step(g);
    return std::fabs(step * static_cast<double>(g.ni) - 360.0) < step * 1e-3;
}

// ecCodes gives the values of a file whose rows alternate in direction
// already turned into the plain order, so only the two flags matter here.
std::size_t value_index(const LatLonGrid& g, long i, long j) {
    return static_cast<std::size_t>(g.j_consecutive ? i * g.nj + j : j * g.ni + i);
}

bool close(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

}  // namespace

bool usable_grid(const LatLonGrid& g) {
    // A 0.1-degree global grid has 6.5 million points; one of more than
    // 2^27 would take its values gigabytes before anything is looked at.
    if (g.ni < 2 || g.nj < 2 || g.ni > (1L << 27) / g.nj) return false;
    if (!std::isfinite(g.lat_first) || !std::isfinite(g.lat_last) || !std::isfinite(g.lon_first) ||
        !std::isfinite(g.lon_last))
        return false;
    if (std::fabs(g.lat_first) > 90.0 + 1e-6 || std::fabs(g.lat_last) > 90.0 + 1e-6) return false;
    if (close(g.lat_first, g.lat_last)) return false;
    const double step = lon_step(g);
    return step > 0 && step * static_cast<double>(g.ni) < 360.0 + step;
}

bool same_grid(const LatLonGrid& a, const LatLonGrid& b) {
    return a.ni == b.ni && a.nj == b.nj && close(a.lat_first, b.lat_first) &&
           close(a.lat_last, b.lat_last) &&
           close(std::remainder(a.lon_first - b.lon_first, 360.0), 0) &&
           close(std::remainder(a.lon_last - b.lon_last, 360.0), 0) &&
           a.i_negative == b.i_negative && a.j_consecutive == b.j_consecutive &&
           a.alternate_rows == b.alternate_rows;
}

bool grid_cell(const LatLonGrid& g, double lat, double lon, GridCell* out) {
    const double rows = static_cast<double>(g.nj - 1);
    const double fj = (lat - g.lat_first) / (g.lat_last - g.lat_first) * rows;
    if (!(fj >= -kEdge && fj <= rows + kEdge)) return false;

    const double step = lon_step(g);
    double x = g.i_negative ? g.lon_first - lon : lon - g.lon_first;
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360.0;
    if (360.0 - x < step * kEdge) x = 0;  // just short of the first column
    const double fi = x / step;
    const double cols = static_cast<double>(g.ni - 1);

    long i0 = 0, i1 = 0;
    double s = 0;
    if (fi <= cols + kEdge) {
        i0 = std::min(static_cast<long>(std::floor(std::min(fi, cols))), g.ni - 2);
        i1 = i0 + 1;
        s = std::min(fi, cols) - static_cast<double>(i0);
    } else if (wraps(g)) {
        i0 = g.ni - 1;
        i1 = 0;
        s = fi - cols;
    } else {
        return false;
    }
    const double cj = std::clamp(fj, 0.0, rows);
    const long j0 = std::min(static_cast<long>(std::floor(cj)), g.nj - 2);
    const double t = cj - static_cast<double>(j0);

    out->index = {value_index(g, i0, j0), value_index(g, i1, j0), value_index(g, i0, j0 + 1),
                  value_index(g, i1, j0 + 1)};
    out->weight = {(1 - s) * (1 - t), s * (1 - t), (1 - s) * t, s * t};
    return true;
}

}  // namespace route
