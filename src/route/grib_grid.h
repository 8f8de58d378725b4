#pragma once
// A regular latitude/longitude grid as a GRIB file describes it: its first
// and last points, its size and its scanning order. Knows no file: it says
// which four values of a field surround a place, and their bilinear weights.
#include <array>
#include <cstddef>

namespace route {

struct LatLonGrid {
    long ni = 0, nj = 0;  // points along a parallel, along a meridian
    double lat_first = 0, lon_first = 0;
    double lat_last = 0, lon_last = 0;
    bool i_negative = false;      // the points of a row run from east to west
    bool j_consecutive = false;   // the values go down a column before the next
    bool alternate_rows = false;  // every other row runs the opposite way in the file
};

// The four values of a field around a place, as indices into the field's
// values in the file's order, and the weight each has there.
struct GridCell {
    std::array<std::size_t, 4> index{};
    std::array<double, 4> weight{};
};

// True when the grid is one this reader can place points on: at least two
// points each way, at most 2^27 in all, and a longitude step that fits round
// the earth.
bool usable_grid(const LatLonGrid& g);

// The same points in the same order.
bool same_grid(const LatLonGrid& a, const LatLonGrid& b);

// Where a place lies on the grid: false outside it. Longitudes wrap round a
// grid that goes all the way round, so a place east of its last column lies
// between that column and the first.
bool grid_cell(const LatLonGrid& g, double lat, double lon, GridCell* out);

}  // namespace route
